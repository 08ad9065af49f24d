// mvLinkedList: the engine's doubly linked list container. Holds values by
// copy; indexing walks the list from the nearer end.
#pragma once

#include <cstddef>

namespace Maravel_nsp {

template <typename T>
class mvLinkedList {
  struct Node {
    T value;
    Node* prev;
    Node* next;
  };

 public:
  class iterator {
   public:
    explicit iterator(Node* n = nullptr) : node_(n) {}
    T& operator*() const { return node_->value; }
    T* operator->() const { return &node_->value; }
    iterator& operator++() {
      node_ = node_->next;
      return *this;
    }
    bool operator==(const iterator& o) const { return node_ == o.node_; }
    bool operator!=(const iterator& o) const { return node_ != o.node_; }

   private:
    Node* node_;
  };

  mvLinkedList() = default;
  ~mvLinkedList() { clear(); }
  mvLinkedList(const mvLinkedList& other) {
    for (Node* n = other.head_; n; n = n->next) push_back(n->value);
  }
  mvLinkedList& operator=(const mvLinkedList& other) {
    if (this != &other) {
      clear();
      for (Node* n = other.head_; n; n = n->next) push_back(n->value);
    }
    return *this;
  }

  void push_back(const T& v) { linkBefore(nullptr, v); }
  void push_front(const T& v) { linkBefore(head_, v); }

  // Inserts v so that it ends up at position index; an index at or past the
  // end appends.
  void insert(std::size_t index, const T& v) { linkBefore(index < size_ ? nodeAt(index) : nullptr, v); }

  // Removes the element at index; false when there is none.
  bool erase(std::size_t index) {
    if (index >= size_) return false;
    Node* n = nodeAt(index);
    (n->prev ? n->prev->next : head_) = n->next;
    (n->next ? n->next->prev : tail_) = n->prev;
    delete n;
    --size_;
    return true;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Unchecked access, like an array: index must be below size().
  T& operator[](std::size_t index) { return nodeAt(index)->value; }
  const T& operator[](std::size_t index) const { return nodeAt(index)->value; }

  void clear() {
    Node* n = head_;
    while (n) {
      Node* next = n->next;
      delete n;
      n = next;
    }
    head_ = tail_ = nullptr;
    size_ = 0;
  }

  iterator begin() { return iterator(head_); }
  iterator end() { return iterator(nullptr); }

 private:
  void linkBefore(Node* at, const T& v) {
    Node* n = new Node{v, at ? at->prev : tail_, at};
    (n->prev ? n->prev->next : head_) = n;
    (at ? at->prev : tail_) = n;
    ++size_;
  }
  Node* nodeAt(std::size_t index) const {
    if (index < size_ / 2) {
      Node* n = head_;
      while (index--) n = n->next;
      return n;
    }
    Node* n = tail_;
    for (std::size_t i = size_ - 1; i > index; --i) n = n->prev;
    return n;
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace Maravel_nsp
