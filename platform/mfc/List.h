#pragma once
// CList, CObList and POSITION, the iteration handle of lists and maps:
//
//   for (POSITION pos = list.GetHeadPosition(); pos;) { CObject* object = list.GetNext(pos); ... }
//
// A POSITION stays valid until its own element is removed. A null POSITION where an element
// is needed, or taking from an empty list, throws CInvalidArgException. The block size is
// accepted without effect.

#include <utility>

#include "platform/mfc/Exception.h"
#include "platform/mfc/Object.h"

struct CPositionTag;  // never defined: a POSITION is only handed back to its collection
using POSITION = CPositionTag*;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
  struct Node {
    TYPE data;
    Node* prev;
    Node* next;
  };

 public:
  explicit CList(INT_PTR /*blockSize*/ = 10) {}
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return count_; }
  INT_PTR GetSize() const { return count_; }
  BOOL IsEmpty() const { return count_ == 0; }

  TYPE& GetHead() { return NonEmpty(head_)->data; }
  const TYPE& GetHead() const { return NonEmpty(head_)->data; }
  TYPE& GetTail() { return NonEmpty(tail_)->data; }
  const TYPE& GetTail() const { return NonEmpty(tail_)->data; }
  TYPE RemoveHead() { return Take(NonEmpty(head_)); }
  TYPE RemoveTail() { return Take(NonEmpty(tail_)); }
  POSITION AddHead(ARG_TYPE element) { return Link(nullptr, head_, element); }
  POSITION AddTail(ARG_TYPE element) { return Link(tail_, nullptr, element); }
  void RemoveAll() {
    while (head_) Unlink(head_);
  }

  POSITION GetHeadPosition() const { return PositionOf(head_); }
  POSITION GetTailPosition() const { return PositionOf(tail_); }
  // The element at pos; pos moves to the next (previous) element, null after the last.
  TYPE& GetNext(POSITION& pos) { return Step(pos, &Node::next); }
  const TYPE& GetNext(POSITION& pos) const { return Step(pos, &Node::next); }
  TYPE& GetPrev(POSITION& pos) { return Step(pos, &Node::prev); }
  const TYPE& GetPrev(POSITION& pos) const { return Step(pos, &Node::prev); }
  TYPE& GetAt(POSITION pos) { return NodeOf(pos)->data; }
  const TYPE& GetAt(POSITION pos) const { return NodeOf(pos)->data; }
  void SetAt(POSITION pos, ARG_TYPE element) { NodeOf(pos)->data = element; }
  void RemoveAt(POSITION pos) { Unlink(NodeOf(pos)); }
  // A null pos inserts at the head (before) or the tail (after).
  POSITION InsertBefore(POSITION pos, ARG_TYPE element) {
    if (!pos) return AddHead(element);
    Node* node = NodeOf(pos);
    return Link(node->prev, node, element);
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE element) {
    if (!pos) return AddTail(element);
    Node* node = NodeOf(pos);
    return Link(node, node->next, element);
  }

  // The first element equal to value after startAfter (from the head when null), or null.
  POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
    for (Node* node = startAfter ? NodeOf(startAfter)->next : head_; node; node = node->next)
      if (node->data == value) return PositionOf(node);
    return nullptr;
  }
  // The index-th element from the head, or null.
  POSITION FindIndex(INT_PTR index) const {
    if (index < 0 || index >= count_) return nullptr;
    Node* node = head_;
    while (index-- > 0) node = node->next;
    return PositionOf(node);
  }

 private:
  static POSITION PositionOf(Node* node) { return reinterpret_cast<POSITION>(node); }
  static Node* NodeOf(POSITION pos) {
    if (!pos) AfxThrowInvalidArgException();
    return reinterpret_cast<Node*>(pos);
  }
  static Node* NonEmpty(Node* node) {
    if (!node) AfxThrowInvalidArgException();
    return node;
  }
  static TYPE& Step(POSITION& pos, Node* Node::*direction) {
    Node* node = NodeOf(pos);
    pos = PositionOf(node->*direction);
    return node->data;
  }

  POSITION Link(Node* prev, Node* next, ARG_TYPE element) {
    Node* node = new Node{TYPE(element), prev, next};
    (prev ? prev->next : head_) = node;
    (next ? next->prev : tail_) = node;
    ++count_;
    return PositionOf(node);
  }
  void Unlink(Node* node) {
    (node->prev ? node->prev->next : head_) = node->next;
    (node->next ? node->next->prev : tail_) = node->prev;
    --count_;
    delete node;
  }
  TYPE Take(Node* node) {
    TYPE data(std::move(node->data));
    Unlink(node);
    return data;
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  INT_PTR count_ = 0;
};

// Holds pointers only: the objects belong to whoever put them in.
class CObList : public CList<CObject*, CObject*> {
 public:
  using CList::CList;
};
