#pragma once
// A base for the classes that own what they watch or hold (a file, a journal, host memory): neither copied nor
// moved, so that one object alone releases it.
class NonCopyable {
protected:
    NonCopyable() = default;
    ~NonCopyable() = default;

public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};
