/// @file
/// Container and stream classes: string lists, pointer lists and byte streams.
#pragma once

#include "paramcontrols_export.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace paramcontrols {

/// Root of the framework's class tree: what events pass as their Sender.
class PARAMCONTROLS_EXPORT TObject {
 public:
  /// Virtual, so that objects can be freed through a TObject pointer.
  virtual ~TObject() = default;
};

/// An event that only tells which object raised it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

/// Tells code that resumes after a nested event loop (a menu, a dialog, an
/// application handler that may open one) whether the object holding this
/// lifetime was freed meanwhile: take a Watch() before, test expired() after.
class PARAMCONTROLS_EXPORT TLifetime {
 public:
  /// A token that expires when the owner of this lifetime is freed.
  std::weak_ptr<const void> Watch() const { return m_token; }

 private:
  std::shared_ptr<const void> m_token = std::make_shared<char>(0);
};

/// ASCII upper-casing, the case rule of every markup routine.
PARAMCONTROLS_EXPORT std::string UpperCase(std::string_view s);
/// ASCII lower-casing; other bytes pass unchanged.
PARAMCONTROLS_EXPORT std::string LowerCase(std::string_view s);
/// Case-insensitive comparison (<0, 0, >0) after ASCII upper-casing.
PARAMCONTROLS_EXPORT int CompareText(std::string_view a, std::string_view b);
/// True when a and b differ at most in ASCII case.
PARAMCONTROLS_EXPORT bool SameText(std::string_view a, std::string_view b);

/// A list of strings, each with an untyped object pointer beside it; optionally kept sorted without case.
class PARAMCONTROLS_EXPORT TStringList : public TObject {
 public:
  /// An empty, unsorted list.
  TStringList() = default;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  /// Adds at the end, or at the sorted place when Sorted; a sorted list ignores
  /// a duplicate (compared without case) and returns the index it already has.
  int Add(const std::string& s);
  /// Add with an object beside the string; the list does not own the object.
  int AddObject(const std::string& s, void* object);
  /// Inserts s before index (index = Count appends); EStringListError on a sorted list.
  void Insert(int index, const std::string& s);
  /// Removes item index; EStringListError when it is out of range.
  void Delete(int index);
  /// Removes every item (OnChange only when there were items).
  void Clear();
  /// Swaps two items with their objects.
  void Exchange(int a, int b);
  /// Moves the item at curIndex to newIndex (not on a sorted list).
  void Move(int curIndex, int newIndex);
  /// Number of items.
  int Count() const { return static_cast<int>(m_items.size()); }
  /// The string of item index; EStringListError when it is out of range.
  const std::string& Strings(int index) const;
  /// Replaces the string of item index; its object stays with it. A sorted
  /// list then moves the item to where its new text sorts (reported as
  /// Replaced, then Moved) and keeps equal texts. Returns where the item is.
  int SetStrings(int index, const std::string& s);
  /// Same as Strings(index).
  const std::string& operator[](int index) const { return Strings(index); }
  /// The object beside item index (nullptr when none was given).
  void* Objects(int index) const;
  /// Puts object beside item index; raises no OnChange.
  void SetObjects(int index, void* object);
  /// The first item equal to s without case, -1 when there is none.
  int IndexOf(std::string_view s) const;
  /// Replaces the items by copies of other's strings and object pointers, with one OnChange.
  void Assign(const TStringList& other);
  /// Adds other's strings and object pointers, with one OnChange.
  void AddStrings(const TStringList& other);

  /// Lines joined with CR LF (each line followed by it); setting splits on
  /// CR LF, LF or CR.
  std::string Text() const;
  /// Replaces the items by the lines of text, with one OnChange.
  void SetText(std::string_view text);

  /// Whether the list keeps its items in case-insensitive order.
  bool Sorted() const { return m_sorted; }
  /// Turning it on sorts the items once and keeps them sorted from then on.
  void SetSorted(bool sorted);
  /// Sorts the items without case; equal items keep their order.
  void Sort();

  /// Holds OnChange back until the matching EndUpdate (nested).
  void BeginUpdate() {
    if (m_updateCount++ == 0) Edited(TStringsEdit::UpdateBegun, -1, -1);
  }
  /// Ends a BeginUpdate; the outermost one raises OnChange once if anything changed.
  void EndUpdate();
  /// How many BeginUpdate calls are still open.
  int UpdateCount() const { return m_updateCount; }

  /// Raised after every change of the strings or their order, once per update batch.
  TNotifyEvent OnChange;

  /// What Edited reports.
  /// Sorting comes before a sort, Sorted after it.
  enum class TStringsEdit {
    Inserted, Deleting, Replaced, Exchanged, Moved, Clearing, Sorting, Sorted, UpdateBegun, UpdateEnded
  };

 protected:
  /// For subclasses that keep something in step with the list (a list box's
  /// view): every edit, Deleting and Clearing before the items go, the others
  /// after (index and other: the positions involved, -1 when none).
  virtual void Edited(TStringsEdit /*what*/, int /*index*/, int /*other*/) {}

 private:
  struct Item {
    std::string text;
    void* object = nullptr;
  };
  void CheckIndex(int index) const;
  void Changed();
  int SortedPosition(std::string_view s, bool& found) const;

  std::vector<Item> m_items;
  bool m_sorted = false;
  int m_updateCount = 0;
  bool m_changedWhileUpdating = false;
};

/// A plain list of untyped pointers; it owns nothing it holds.
class PARAMCONTROLS_EXPORT TList : public TObject {
 public:
  /// Appends item and returns its index.
  int Add(void* item) { m_items.push_back(item); return Count() - 1; }
  /// Inserts item before index (index = Count appends); EListError when out of range.
  void Insert(int index, void* item);
  /// Removes the pointer at index; EListError when it is out of range.
  void Delete(int index);
  /// Removes the first occurrence of item; returns its former index, -1 when absent.
  int Remove(void* item);
  /// The first index of item, -1 when absent.
  int IndexOf(void* item) const;
  /// Removes every pointer.
  void Clear() { m_items.clear(); }
  /// Number of pointers.
  int Count() const { return static_cast<int>(m_items.size()); }
  /// The pointer at index; EListError when it is out of range.
  void* Items(int index) const;
  /// Replaces the pointer at index.
  void SetItems(int index, void* item);

 private:
  void CheckIndex(int index) const;
  std::vector<void*> m_items;
};

/// What a stream offset is counted from: the start, the current position or the end.
enum TSeekOrigin { soBeginning, soCurrent, soEnd };

/// A byte stream with a position.
class PARAMCONTROLS_EXPORT TStream : public TObject {
 public:
  /// Reads up to count bytes at the position; returns how many were read.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  /// Writes count bytes at the position; returns how many were written.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  /// Moves the position to offset from origin; returns the new position.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  /// Length in bytes.
  virtual std::int64_t Size() const = 0;
  /// Truncates or extends the stream to size bytes.
  virtual void SetSize(std::int64_t size) = 0;

  /// The current position, in bytes from the start.
  std::int64_t Position() { return Seek(0, soCurrent); }
  /// Moves to pos bytes from the start.
  void SetPosition(std::int64_t pos) { Seek(pos, soBeginning); }
  /// Reads exactly count bytes or raises EStreamError.
  void ReadBuffer(void* buffer, std::int64_t count);
  /// Writes exactly count bytes or raises EStreamError.
  void WriteBuffer(const void* buffer, std::int64_t count);
  /// Copies count bytes from source's position (count 0: all of source from its start).
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

/// A stream kept in memory; writing past the end grows it.
class PARAMCONTROLS_EXPORT TMemoryStream : public TStream {
 public:
  /// Reads up to count bytes; fewer at the end of the data.
  std::int64_t Read(void* buffer, std::int64_t count) override;
  /// Writes count bytes, growing the data when needed.
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  /// Moves the position (never before 0; past the end is allowed).
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  /// Bytes held.
  std::int64_t Size() const override { return static_cast<std::int64_t>(m_data.size()); }
  /// Truncates or zero-extends the data; the position stays within it.
  void SetSize(std::int64_t size) override;
  /// Drops all data and rewinds.
  void Clear() { m_data.clear(); m_pos = 0; }
  /// The bytes held (valid until the size changes).
  const std::uint8_t* Memory() const { return m_data.data(); }
  /// The bytes held, writable (valid until the size changes).
  std::uint8_t* Memory() { return m_data.data(); }
  /// Replaces the data by all of source, read from its start; the position ends at 0.
  void LoadFromStream(TStream& source);
  /// Writes all data to dest at its position.
  void SaveToStream(TStream& dest) const;
  /// Replaces the data by the contents of a file; EFOpenError when it cannot be opened.
  void LoadFromFile(const std::string& fileName);
  /// Writes the data to a file, replacing it; EFOpenError when it cannot be created.
  void SaveToFile(const std::string& fileName) const;

 private:
  std::vector<std::uint8_t> m_data;
  std::int64_t m_pos = 0;
};

/// TFileStream modes: open for reading, writing or both, or create (truncate) the file.
enum : unsigned { fmOpenRead = 0x0000, fmOpenWrite = 0x0001, fmOpenReadWrite = 0x0002, fmCreate = 0xFF00 };

/// A stream over a file on disk.
class PARAMCONTROLS_EXPORT TFileStream : public TStream {
 public:
  /// Opens fileName in an fm... mode; raises EFOpenError when the file cannot be opened or created.
  TFileStream(const std::string& fileName, unsigned mode);
  /// Closes the file.
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  /// Reads up to count bytes; fewer at the end of the file.
  std::int64_t Read(void* buffer, std::int64_t count) override;
  /// Writes count bytes; returns how many the file took.
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  /// Moves the file position; returns the new one.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  /// The file's length in bytes.
  std::int64_t Size() const override;
  /// Truncates or extends the file; EStreamError when that fails.
  void SetSize(std::int64_t size) override;
  /// The path the stream was opened with.
  const std::string& FileName() const { return m_fileName; }

 private:
  std::string m_fileName;
  std::FILE* m_file = nullptr;
};

}  // namespace paramcontrols

// The framework names code writes without the namespace.
using paramcontrols::TObject;
using paramcontrols::TNotifyEvent;
using paramcontrols::TLifetime;
using paramcontrols::TStringList;
using paramcontrols::TList;
using paramcontrols::TSeekOrigin;
using enum paramcontrols::TSeekOrigin;
using paramcontrols::TStream;
using paramcontrols::TMemoryStream;
using paramcontrols::fmOpenRead;
using paramcontrols::fmOpenWrite;
using paramcontrols::fmOpenReadWrite;
using paramcontrols::fmCreate;
using paramcontrols::TFileStream;
