#pragma once
// The members of TSortedList, for the element types that need them (the glyph list's are
// made once in glyph.cpp).

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/font/font_engine.h"

namespace dtp {

template <class T> int TSortedList<T>::Compare(const T* a, const T* b) const {
  if (OnCompare) return OnCompare(a, b, Context);
  const std::less<const T*> less;
  return less(a, b) ? -1 : (less(b, a) ? 1 : 0);
}

template <class T> int TSortedList<T>::Add(std::unique_ptr<T> item) {
  int index = Count();
  if (Sorted) Find(item.get(), index);
  Insert(index, std::move(item));
  return index;
}

template <class T> bool TSortedList<T>::Find(const T* item, int& index) const {
  if (!Sorted) {
    for (int i = 0; i < Count(); ++i)
      if (Compare(Items(i), item) == 0) {
        index = i;
        return true;
      }
    index = Count();
    return false;
  }
  int lo = 0;
  int hi = Count();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const int c = Compare(Items(mid), item);
    if (c < 0) {
      lo = mid + 1;
    } else if (c == 0) {
      index = mid;
      return true;
    } else {
      hi = mid;
    }
  }
  index = lo;
  return false;
}

template <class T> void TSortedList<T>::Sort() {
  if (Count() > 1) QuickSort(0, Count() - 1);
  Sorted = true;
}

template <class T> void TSortedList<T>::Insert(int i, std::unique_ptr<T> item) {
  m_Items.insert(m_Items.begin() + i, std::move(item));
}

template <class T> void TSortedList<T>::Delete(int i) {
  m_Items.erase(m_Items.begin() + i);
}

template <class T> void TSortedList<T>::QuickSort(int lo, int hi) {
  // The pivot is an object, not a slot: swapping owners never moves it. The smaller side
  // recurses and the larger one loops, so a hostile order cannot exhaust the stack.
  while (lo < hi) {
    const T* pivot = Items((lo + hi) / 2);
    int i = lo;
    int j = hi;
    while (i <= j) {
      while (Compare(Items(i), pivot) < 0) ++i;
      while (Compare(Items(j), pivot) > 0) --j;
      if (i <= j) {
        std::swap(m_Items[static_cast<size_t>(i)], m_Items[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    }
    if (j - lo < hi - i) {
      QuickSort(lo, j);
      lo = i;
    } else {
      QuickSort(i, hi);
      hi = j;
    }
  }
}

} // namespace dtp
