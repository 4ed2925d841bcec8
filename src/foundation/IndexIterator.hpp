#pragma once
// A forward iterator over a list that hands its items out by value through operator[]: packed lists keep no item as
// such, and a range-for reads them one by one.
template <typename List, typename Item, typename Index>
class IndexIterator {
public:
    IndexIterator(const List* list, Index at) : list_(list), at_(at) {}
    Item operator*() const { return (*list_)[at_]; }
    IndexIterator& operator++() {
        ++at_;
        return *this;
    }
    bool operator!=(const IndexIterator& o) const { return at_ != o.at_; }
    bool operator==(const IndexIterator& o) const { return at_ == o.at_; }

private:
    const List* list_;
    Index at_;
};
