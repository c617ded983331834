/*
 * Implements ASCII-only case helpers, a string list with optional sorting and change
 * notifications, a pointer list, and memory and file streams. Case comparison folds only the
 * letters a to z, so CompareText orders by uppercased byte values and SameText is equality under
 * that folding. TStringList reports its edits through Edited and then Changed; EndUpdate holds
 * OnChange back until the outermost nesting level ends, then raises it once if anything changed. A
 * sorted list keeps CompareText order through binary search and refuses Insert and Move. The
 * streams share ReadBuffer and WriteBuffer, which throw EStreamError when fewer bytes than asked
 * are moved.
 */
#include "platform/Classes.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace paramcontrols {

namespace {
// Only ASCII letters fold; every other byte, UTF-8 bytes included, passes unchanged.
inline char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
}  // namespace

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Upper(c);
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Lower(c);
  return r;
}

// Bytes are compared unsigned after uppercasing, so bytes of 0x80 and above sort after ASCII; a
// proper prefix sorts first, e.g. "ab" against "ABC" gives -1.
int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(Upper(a[i]));
    const auto cb = static_cast<unsigned char>(Upper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// The size test is only a shortcut; CompareText alone gives the same answer.
bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

// ---------------------------------------------------------------- TStringList

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// During an update only a flag is set, so a batch of edits raises OnChange once, from EndUpdate.
void TStringList::Changed() {
  if (m_updateCount > 0) {
    m_changedWhileUpdating = true;
    return;
  }
  if (OnChange) OnChange(this);
}

// An unmatched EndUpdate is ignored instead of driving the counter below zero; only the outermost
// call reports UpdateEnded and the deferred change.
void TStringList::EndUpdate() {
  if (m_updateCount == 0) return;
  if (--m_updateCount > 0) return;
  Edited(TStringsEdit::UpdateEnded, -1, -1);
  if (m_changedWhileUpdating) {
    m_changedWhileUpdating = false;
    Changed();
  }
}

// A lower-bound binary search: it returns the first index whose text is not less than s, which is
// the first of the equal entries on a match and the insertion point otherwise. Example: items
// "a","c" with s "b": mid 0 gives lo 1, mid 1 gives hi 0, and the result is 1 with found false.
int TStringList::SortedPosition(std::string_view s, bool& found) const {
  int lo = 0, hi = Count() - 1;
  found = false;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = CompareText(m_items[mid].text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  return lo;
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const std::string& s, void* object) {
  int index = Count();
  // A sorted list does not add a text that is already present (case ignored); it returns the index
  // of the existing entry.
  if (m_sorted) {
    bool found = false;
    index = SortedPosition(s, found);
    if (found) return index;
  }
  // An unsorted list appends; a sorted one inserts at the lower bound.
  m_items.insert(m_items.begin() + index, Item{s, object});
  Edited(TStringsEdit::Inserted, index, -1);
  Changed();
  return index;
}

void TStringList::Insert(int index, const std::string& s) {
  // Unlike CheckIndex, this allows index == Count, which appends.
  if (m_sorted) throw EStringListError("Operation not allowed on sorted list");
  if (index < 0 || index > Count())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  m_items.insert(m_items.begin() + index, Item{s, nullptr});
  Edited(TStringsEdit::Inserted, index, -1);
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Edited(TStringsEdit::Deleting, index, -1);
  m_items.erase(m_items.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (m_items.empty()) return;
  Edited(TStringsEdit::Clearing, -1, -1);
  m_items.clear();
  Changed();
}

void TStringList::Exchange(int a, int b) {
  CheckIndex(a);
  CheckIndex(b);
  std::swap(m_items[a], m_items[b]);
  Edited(TStringsEdit::Exchanged, a, b);
  Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
  if (m_sorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  // newIndex is the item's final place. Example: [A,B,C] with Move(0,2) erases A to give [B,C],
  // then inserts it to give [B,C,A].
  if (curIndex == newIndex) return;
  Item moved = std::move(m_items[curIndex]);
  m_items.erase(m_items.begin() + curIndex);
  m_items.insert(m_items.begin() + newIndex, std::move(moved));
  Edited(TStringsEdit::Moved, curIndex, newIndex);
  Changed();
}

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index);
  return m_items[index].text;
}

// Returns the index where the item ends up; it differs from index only in a sorted list.
int TStringList::SetStrings(int index, const std::string& s) {
  CheckIndex(index);
  m_items[index].text = s;
  Edited(TStringsEdit::Replaced, index, -1);
  int at = index;
  if (m_sorted) {
    // The item moves, object and all, to where its new text sorts: after the
    // items that sort before it or equal to it, counted without the item itself.
    auto before = [&](const Item& other) { return CompareText(other.text, s) <= 0; };
    // Both partition_point calls rely on the other items being sorted. Example: ["a","c","e"] with
    // index 0 set to "d" gives lower 0, then one item after it ("c") is <= "d", so at is 1 and the
    // result is ["c","d","e"]. Unlike AddObject, a text equal to another is kept and placed after
    // its equals.
    const auto first = m_items.begin(), self = first + index;
    const int lower = static_cast<int>(std::partition_point(first, self, before) - first);
    at = lower < index ? lower
                       : index + static_cast<int>(std::partition_point(self + 1, m_items.end(), before) - (self + 1));
    if (at != index) {
      Item moved = std::move(m_items[index]);
      m_items.erase(m_items.begin() + index);
      m_items.insert(m_items.begin() + at, std::move(moved));
      Edited(TStringsEdit::Moved, index, at);
    }
  }
  Changed();
  return at;
}

void* TStringList::Objects(int index) const {
  CheckIndex(index);
  return m_items[index].object;
}

// Changing an object raises neither Edited nor Changed.
void TStringList::SetObjects(int index, void* object) {
  CheckIndex(index);
  m_items[index].object = object;
}

// A sorted list returns the first of its equal entries through the binary search; an unsorted one
// scans linearly with case ignored.
int TStringList::IndexOf(std::string_view s) const {
  if (m_sorted) {
    bool found = false;
    const int pos = SortedPosition(s, found);
    return found ? pos : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (SameText(m_items[i].text, s)) return i;
  return -1;
}

// Returns early on self-assignment, because clearing first would empty the source. The forced flag
// makes EndUpdate raise OnChange even when other is empty; a sorted target drops duplicate texts.
void TStringList::Assign(const TStringList& other) {
  if (&other == this) return;
  BeginUpdate();
  if (!m_items.empty()) Edited(TStringsEdit::Clearing, -1, -1);
  m_items.clear();
  m_changedWhileUpdating = true;
  AddStrings(other);
  EndUpdate();
}

void TStringList::AddStrings(const TStringList& other) {
  BeginUpdate();
  for (const Item& it : other.m_items) AddObject(it.text, it.object);
  EndUpdate();
}

// Every line, the last included, ends with CR LF.
std::string TStringList::Text() const {
  std::string r;
  for (const Item& it : m_items) {
    r += it.text;
    r += "\r\n";
  }
  return r;
}

// Lines break at CR, at LF or at CR LF, and a final break adds no empty line: "a\r\nb\n" gives
// "a","b", while "a\n\nb" gives "a","","b".
void TStringList::SetText(std::string_view text) {
  BeginUpdate();
  if (!m_items.empty()) Edited(TStringsEdit::Clearing, -1, -1);
  m_items.clear();
  m_changedWhileUpdating = true;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
    AddObject(std::string(text.substr(i, j - i)), nullptr);
    if (j < text.size() && text[j] == '\r') ++j;
    if (j < text.size() && text[j] == '\n') ++j;
    i = j;
  }
  EndUpdate();
}

// Turning sorting on sorts once; turning it off keeps the current order.
void TStringList::SetSorted(bool sorted) {
  if (sorted == m_sorted) return;
  m_sorted = sorted;
  if (sorted) Sort();
}

void TStringList::Sort() {
  Edited(TStringsEdit::Sorting, -1, -1);
  // stable_sort keeps equal texts in their current order; duplicates stay.
  std::stable_sort(m_items.begin(), m_items.end(),
                   [](const Item& a, const Item& b) { return CompareText(a.text, b.text) < 0; });
  Edited(TStringsEdit::Sorted, -1, -1);
  Changed();
}

// ---------------------------------------------------------------------- TList

void TList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// index == Count appends.
void TList::Insert(int index, void* item) {
  if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  m_items.insert(m_items.begin() + index, item);
}

void TList::Delete(int index) {
  CheckIndex(index);
  m_items.erase(m_items.begin() + index);
}

// Removes only the first occurrence and returns its former index, or -1 when the item is absent.
int TList::Remove(void* item) {
  const int i = IndexOf(item);
  if (i >= 0) Delete(i);
  return i;
}

int TList::IndexOf(void* item) const {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void* TList::Items(int index) const {
  CheckIndex(index);
  return m_items[index];
}

void TList::SetItems(int index, void* item) {
  CheckIndex(index);
  m_items[index] = item;
}

// -------------------------------------------------------------------- streams

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  // A count of zero reads nothing, even at the end of the stream; a short read throws.
  if (count != 0 && Read(buffer, count) != count) throw EStreamError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EStreamError("Stream write error");
}

// A count of 0 copies the whole source from its start, rewinding it first; any other count copies
// from the source's current position. The copy runs in chunks of at most 65536 bytes, so 100000
// bytes go as 65536 and then 34464.
std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::vector<char> buf(static_cast<size_t>(std::min<std::int64_t>(count, 65536)));
  std::int64_t left = count;
  while (left > 0) {
    const std::int64_t n = std::min<std::int64_t>(left, static_cast<std::int64_t>(buf.size()));
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    left -= n;
  }
  return count;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  // Reading at or past the end returns 0 instead of failing.
  if (count <= 0 || m_pos >= Size()) return 0;
  const std::int64_t n = std::min(count, Size() - m_pos);
  std::memcpy(buffer, m_data.data() + m_pos, static_cast<size_t>(n));
  m_pos += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  // Writing past the end grows the buffer; a gap left by seeking beyond the end is zero-filled by
  // resize.
  if (m_pos + count > Size()) m_data.resize(static_cast<size_t>(m_pos + count));
  std::memcpy(m_data.data() + m_pos, buffer, static_cast<size_t>(count));
  m_pos += count;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? m_pos : Size();
  // The position is clamped at 0 but may lie beyond Size; reads there return 0.
  m_pos = std::max<std::int64_t>(0, base + offset);
  return m_pos;
}

// Shrinking pulls the position back to the new end.
void TMemoryStream::SetSize(std::int64_t size) {
  m_data.resize(static_cast<size_t>(std::max<std::int64_t>(0, size)));
  if (m_pos > Size()) m_pos = Size();
}

// Always rewinds the source and loads all of it, leaving this stream's position at 0.
void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  const std::int64_t n = source.Size();
  SetSize(n);
  m_pos = 0;
  source.ReadBuffer(m_data.data(), n);
}

void TMemoryStream::SaveToStream(TStream& dest) const { dest.WriteBuffer(m_data.data(), Size()); }

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream f(fileName, fmOpenRead);
  LoadFromStream(f);
}

void TMemoryStream::SaveToFile(const std::string& fileName) const {
  TFileStream f(fileName, fmCreate);
  SaveToStream(f);
}

TFileStream::TFileStream(const std::string& fileName, unsigned mode) : m_fileName(fileName) {
  // fmCreate creates or truncates the file; when the access bits (mode & 3) equal fmOpenRead the
  // file opens read-only; any other mode opens it for update without creating it.
  const char* how = mode == fmCreate ? "w+b" : (mode & 3) == fmOpenRead ? "rb" : "r+b";
  m_file = std::fopen(fileName.c_str(), how);
  if (!m_file)
    throw EFOpenError((mode == fmCreate ? "Cannot create file \"" : "Cannot open file \"") + fileName + "\"");
}

TFileStream::~TFileStream() {
  if (m_file) std::fclose(m_file);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  return static_cast<std::int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), m_file));
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  return static_cast<std::int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), m_file));
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  // The fseek result is not checked; the value returned is whatever ftell reports.
  std::fseek(m_file, static_cast<long>(offset), whence);
  return std::ftell(m_file);
}

// Measures the size by seeking to the end, then restores the previous position.
std::int64_t TFileStream::Size() const {
  const long pos = std::ftell(m_file);
  std::fseek(m_file, 0, SEEK_END);
  const long size = std::ftell(m_file);
  std::fseek(m_file, pos, SEEK_SET);
  return size;
}

void TFileStream::SetSize(std::int64_t size) {
  // Buffered writes are flushed first, so the truncation applies to the bytes already written.
  std::fflush(m_file);
  if (ftruncate(fileno(m_file), static_cast<off_t>(size)) != 0) throw EStreamError("Stream write error");
}

}  // namespace paramcontrols
