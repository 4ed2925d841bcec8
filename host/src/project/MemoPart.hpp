#pragma once
// One optional part of an element's memo, kept behind a pointer: an absent part costs the element eight bytes,
// not the part's whole record. Reads and writes like std::optional. Copies share the value until one of them is
// written through (copy on write): a terrain's copy, an undo step's before and after, hold a million level points
// once.
#include <memory>
#include <optional>
#include <utility>

template <typename T>
class MemoPart {
public:
    MemoPart() = default;
    MemoPart(std::nullopt_t) {}
    MemoPart(const T& value) : value_(std::make_shared<T>(value)) {}
    MemoPart(T&& value) : value_(std::make_shared<T>(std::move(value))) {}
    MemoPart(const MemoPart& other) = default;
    MemoPart(MemoPart&& other) noexcept = default;
    MemoPart& operator=(const MemoPart& other) = default;
    MemoPart& operator=(MemoPart&& other) noexcept = default;
    MemoPart& operator=(std::nullopt_t) {
        value_.reset();
        return *this;
    }
    template <typename U,
              typename = std::enable_if_t<!std::is_same<std::decay_t<U>, MemoPart>::value &&
                                          !std::is_same<std::decay_t<U>, std::nullopt_t>::value>>
    MemoPart& operator=(U&& value) {
        if (value_ && value_.use_count() == 1)
            *value_ = std::forward<U>(value);
        else
            value_ = std::make_shared<T>(std::forward<U>(value));
        return *this;
    }
    // A part holding the value another part handed out (see Shared): nothing is copied.
    static MemoPart Sharing(const std::shared_ptr<const T>& value) {
        MemoPart part;
        part.value_ = std::const_pointer_cast<T>(value);  // written only after Own() has copied it
        return part;
    }
    // The value as it is held now, for a later Sharing; null when absent.
    std::shared_ptr<const T> Shared() const { return value_; }

    bool has_value() const { return value_ != nullptr; }
    explicit operator bool() const { return value_ != nullptr; }
    // Access that may write takes a value of its own first.
    T& operator*() { return *Own(); }
    const T& operator*() const { return *value_; }
    T* operator->() { return Own(); }
    const T* operator->() const { return value_.get(); }
    T& value() {
        if (!value_) throw std::bad_optional_access();
        return *Own();
    }
    const T& value() const {
        if (!value_) throw std::bad_optional_access();
        return *value_;
    }
    template <typename U>
    T value_or(U&& other) const {
        return value_ ? *value_ : T(std::forward<U>(other));
    }
    template <typename... Args>
    T& emplace(Args&&... args) {
        value_ = std::make_shared<T>(std::forward<Args>(args)...);
        return *value_;
    }
    void reset() { value_.reset(); }

    friend bool operator==(const MemoPart& a, const MemoPart& b) {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    friend bool operator!=(const MemoPart& a, const MemoPart& b) { return !(a == b); }
    friend bool operator==(const MemoPart& a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator!=(const MemoPart& a, std::nullopt_t) { return a.has_value(); }

private:
    T* Own() {
        if (value_ && value_.use_count() > 1) value_ = std::make_shared<T>(*value_);
        return value_.get();
    }
    std::shared_ptr<T> value_;
};
