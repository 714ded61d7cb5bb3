#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_operations.h"

namespace quillmark {

// A list of names packed into one 16-bit text, with where each name starts and the order the rows
// show them in. A folder of a million files costs about its characters plus eight bytes a name,
// where a string per name would cost a heap block each. It holds names only: it never reads a
// folder and never decides an order; it shows rows in the order it is given.
class NameList {
 public:
  NameList() = default;
  NameList(std::initializer_list<std::u16string_view> names);
  // A big list leaves its memory to the next big list (see Reserve).
  ~NameList();
  NameList(const NameList&) = default;
  NameList(NameList&&) noexcept = default;
  NameList& operator=(const NameList&) = default;
  NameList& operator=(NameList&&) noexcept = default;

  // Makes room for about `names` names of `units` 16-bit units in all, so that a list that grows
  // to that size is written into its memory once instead of moved to a bigger block again and again.
  // An empty list asked for a lot of room first takes over the memory of the last big list that
  // was let go of. A folder read again (after every command) is read while its last reading is
  // still shown, so the heap never sees the old memory free at the right moment: it hands out
  // fresh pages, and on a virtual machine each page's first touch can cost microseconds (a 100,000
  // file reading spent 15 ms of its 40 in them).
  void Reserve(std::size_t names, std::size_t units);
  // Lets go of the memory kept from big lists that are gone, for the heap to give back.
  static void ForgetSpareRoom();

  // Adds a name after the last row.
  void Append(std::u16string_view name);
  // Adds a name whose text the caller writes onto the end of text() (e.g. NameFromBytes decoding
  // straight into it); EndName closes it.
  std::u16string& OpenName() { return text_; }
  void EndName();
  // The same, with what the listing saw of the entry (see Identity).
  void EndName(std::uint64_t inode, bool link);

  // What the listing saw: the folder itself, and of each entry its number (on the folder's
  // device) and whether it is a link. Unknown for a list made without a listing, or on a system
  // whose listing does not tell.
  void SetFolderIdentity(const FileIdentity& folder) { folder_ = folder; }
  const FileIdentity& FolderIdentity() const { return folder_; }
  FileIdentity Identity(std::size_t row) const;

  std::size_t size() const { return starts_.size() - 1; }
  bool empty() const { return size() == 0; }
  std::u16string_view operator[](std::size_t row) const { return Stored(OrderOf(row)); }

  // The names in the order they were added, whatever the rows' order.
  std::u16string_view Stored(std::size_t index) const {
    return std::u16string_view(text_).substr(starts_[index], starts_[index + 1] - starts_[index]);
  }
  // Starts fetching the text of each of `rows` from memory, for a reading of them that follows.
  // Rows in the list's order lie scattered over a huge folder's text; read one by one, each name
  // waits for memory on its own, where asked for together they arrive side by side.
  void Prefetch(std::span<const int> rows) const;

  // Row r shows the name added as order[r]; `order` is a permutation of 0 to size() - 1.
  void SetOrder(std::vector<std::uint32_t> order) { order_ = std::move(order); }

  std::vector<std::u16string> ToVector() const;
  friend bool operator==(const NameList& left, const NameList& right);

 private:
  std::size_t OrderOf(std::size_t row) const { return order_.empty() ? row : order_[row]; }

  std::u16string text_;
  std::vector<std::uint32_t> starts_{0};
  std::vector<std::uint32_t> order_;  // empty while rows keep the order of adding
  // One of each for every name added, or none when the listing told nothing.
  std::vector<std::uint64_t> inodes_;
  // The names that are links, by the order they were added, ascending: few folders hold many.
  std::vector<std::uint32_t> links_;
  FileIdentity folder_;
};

}  // namespace quillmark
