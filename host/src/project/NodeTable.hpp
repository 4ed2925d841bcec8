#pragma once
// A hash table of nodes that carry their GUID key (`node.first`), each slot twelve bytes: the node's address
// with sixteen bits of the key's hash in the word's top bits, which the processor leaves unused, and the hash's
// low 32 bits beside it in an array of their own. A lookup compares those bits and reads a node only when they
// match, and growing or shifting reads no node, so it costs what a GuidTable's does at half its size (a million
// elements: 24 MB of slots, not 48). The slots are placed as GuidTable places them (the same homes, probing,
// growth and shifting back), so a walk meets the nodes in the same order. The table owns its nodes.
#include "APIDefs.hpp"
#include "project/Guids.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

template <typename Node>
class NodeTable {
public:
    NodeTable() = default;
    NodeTable(const NodeTable&) = delete;
    NodeTable& operator=(const NodeTable&) = delete;
    NodeTable(NodeTable&& other) noexcept { swap(other); }
    NodeTable& operator=(NodeTable&& other) noexcept {
        NodeTable(std::move(other)).swap(*this);
        return *this;
    }
    ~NodeTable() { clear(); }
    void swap(NodeTable& other) noexcept {
        slots_.swap(other.slots_);
        hashes_.swap(other.hashes_);
        std::swap(size_, other.size_);
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() {
        for (uint64_t s : slots_) delete NodeOf(s);
        std::vector<uint64_t>().swap(slots_);
        std::vector<uint32_t>().swap(hashes_);
        size_ = 0;
    }

    // The slot of the key, or capacity() when it is absent.
    size_t IndexOf(const API_Guid& key) const {
        if (slots_.empty() || IsNull(key)) return slots_.size();
        const size_t hash = GuidHash()(key);
        const uint64_t tag = TagOf(hash);
        for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const uint64_t s = slots_[i];
            if (s == 0) return slots_.size();
            if ((s & kTagMask) == tag && hashes_[i] == uint32_t(hash) && NodeOf(s)->first == key) return i;
        }
    }
    Node* Find(const API_Guid& key) const {
        const size_t i = IndexOf(key);
        return i < slots_.size() ? NodeOf(slots_[i]) : nullptr;
    }
    // The node of the key, or the one `make()` gives (owned from then on) when it is absent, and whether it was
    // made. The key is not null.
    template <typename Make>
    std::pair<Node*, bool> Insert(const API_Guid& key, Make&& make) {
        if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
        const size_t hash = GuidHash()(key);
        const uint64_t tag = TagOf(hash);
        size_t i = hash & Mask();
        for (; slots_[i] != 0; i = (i + 1) & Mask())
            if ((slots_[i] & kTagMask) == tag && hashes_[i] == uint32_t(hash) && NodeOf(slots_[i])->first == key)
                return {NodeOf(slots_[i]), false};
        std::unique_ptr<Node> node = make();
        slots_[i] = Word(node.get(), tag);
        hashes_[i] = uint32_t(hash);
        ++size_;
        return {node.release(), true};
    }
    // False when the key is absent. Slots after it may move back.
    bool Erase(const API_Guid& key) {
        size_t hole = IndexOf(key);
        if (hole >= slots_.size()) return false;
        delete NodeOf(slots_[hole]);
        slots_[hole] = 0;
        --size_;
        for (size_t i = (hole + 1) & Mask(); slots_[i] != 0; i = (i + 1) & Mask()) {
            const size_t home = hashes_[i] & Mask();
            const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
            if (stays) continue;
            slots_[hole] = slots_[i];
            hashes_[hole] = hashes_[i];
            slots_[i] = 0;
            hole = i;
        }
        return true;
    }

    // The slots in array order, for walks: an empty one holds no node (null).
    size_t capacity() const { return slots_.size(); }
    Node* NodeAt(size_t i) const { return NodeOf(slots_[i]); }

private:
    static constexpr unsigned kAddressBits = 48;
    static constexpr uint64_t kAddressMask = (uint64_t(1) << kAddressBits) - 1;
    static constexpr uint64_t kTagMask = ~kAddressMask;

    static bool IsNull(const API_Guid& g) { return g == API_Guid(); }
    static uint64_t TagOf(size_t hash) { return uint64_t(hash) & kTagMask; }
    static Node* NodeOf(uint64_t s) { return reinterpret_cast<Node*>(uintptr_t(s & kAddressMask)); }
    static uint64_t Word(const Node* node, uint64_t tag) {
        const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(node));
        if ((address & kTagMask) != 0) std::abort();  // an address above 2^48: no room for the tag
        return address | tag;
    }
    size_t Mask() const { return slots_.size() - 1; }
    void Grow() {
        std::vector<uint64_t> old;
        std::vector<uint32_t> oldHashes;
        old.swap(slots_);
        oldHashes.swap(hashes_);
        slots_.resize(old.empty() ? 16 : old.size() * 2);
        hashes_.resize(slots_.size());
        for (size_t k = 0; k < old.size(); ++k) {
            if (old[k] == 0) continue;
            size_t i = oldHashes[k] & Mask();
            while (slots_[i] != 0) i = (i + 1) & Mask();
            slots_[i] = old[k];
            hashes_[i] = oldHashes[k];
        }
    }

    std::vector<uint64_t> slots_;   // a power of two of them, at most three quarters used; 0 is empty
    std::vector<uint32_t> hashes_;  // each slot's hash, its low 32 bits
    size_t size_ = 0;
};
