// Container and stream classes: string lists, pointer lists and byte streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Tells code that resumes after a nested event loop (a menu, a dialog, an
// application handler that may open one) whether the object holding this
// lifetime was freed meanwhile: take a Watch() before, test expired() after.
class TLifetime {
 public:
  std::weak_ptr<const void> Watch() const { return m_token; }

 private:
  std::shared_ptr<const void> m_token = std::make_shared<char>(0);
};

// ASCII upper-casing, the case rule of every markup routine.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Case-insensitive comparison (<0, 0, >0) after ASCII upper-casing.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

class TStringList : public TObject {
 public:
  TStringList() = default;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  // Adds at the end, or at the sorted place when Sorted; a sorted list ignores
  // a duplicate (compared without case) and returns the index it already has.
  int Add(const std::string& s);
  int AddObject(const std::string& s, void* object);
  void Insert(int index, const std::string& s);
  void Delete(int index);
  void Clear();
  void Exchange(int a, int b);
  // Moves the item at curIndex to newIndex (not on a sorted list).
  void Move(int curIndex, int newIndex);
  int Count() const { return static_cast<int>(m_items.size()); }
  const std::string& Strings(int index) const;
  void SetStrings(int index, const std::string& s);
  const std::string& operator[](int index) const { return Strings(index); }
  void* Objects(int index) const;
  void SetObjects(int index, void* object);
  int IndexOf(std::string_view s) const;
  void Assign(const TStringList& other);
  void AddStrings(const TStringList& other);

  // Lines joined with CR LF (each line followed by it); setting splits on
  // CR LF, LF or CR.
  std::string Text() const;
  void SetText(std::string_view text);

  bool Sorted() const { return m_sorted; }
  void SetSorted(bool sorted);
  void Sort();

  void BeginUpdate() {
    if (m_updateCount++ == 0) Edited(TStringsEdit::UpdateBegun, -1, -1);
  }
  void EndUpdate();
  int UpdateCount() const { return m_updateCount; }

  TNotifyEvent OnChange;

  // What Edited reports.
  // Sorting comes before a sort, Sorted after it.
  enum class TStringsEdit {
    Inserted, Deleting, Replaced, Exchanged, Moved, Clearing, Sorting, Sorted, UpdateBegun, UpdateEnded
  };

 protected:
  // For subclasses that keep something in step with the list (a list box's
  // view): every edit, Deleting and Clearing before the items go, the others
  // after (index and other: the positions involved, -1 when none).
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

class TList : public TObject {
 public:
  int Add(void* item) { m_items.push_back(item); return Count() - 1; }
  void Insert(int index, void* item);
  void Delete(int index);
  int Remove(void* item);
  int IndexOf(void* item) const;
  void Clear() { m_items.clear(); }
  int Count() const { return static_cast<int>(m_items.size()); }
  void* Items(int index) const;
  void SetItems(int index, void* item);

 private:
  void CheckIndex(int index) const;
  std::vector<void*> m_items;
};

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual std::int64_t Size() const = 0;
  virtual void SetSize(std::int64_t size) = 0;

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t pos) { Seek(pos, soBeginning); }
  // Exactly count bytes or EStreamError.
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Copies count bytes from source's position (count 0: all of source from its start).
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

class TMemoryStream : public TStream {
 public:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(m_data.size()); }
  void SetSize(std::int64_t size) override;
  void Clear() { m_data.clear(); m_pos = 0; }
  const std::uint8_t* Memory() const { return m_data.data(); }
  std::uint8_t* Memory() { return m_data.data(); }
  void LoadFromStream(TStream& source);
  void SaveToStream(TStream& dest) const;
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

 private:
  std::vector<std::uint8_t> m_data;
  std::int64_t m_pos = 0;
};

enum : unsigned { fmOpenRead = 0x0000, fmOpenWrite = 0x0001, fmOpenReadWrite = 0x0002, fmCreate = 0xFF00 };

class TFileStream : public TStream {
 public:
  // Raises EFOpenError when the file cannot be opened or created.
  TFileStream(const std::string& fileName, unsigned mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override;
  void SetSize(std::int64_t size) override;
  const std::string& FileName() const { return m_fileName; }

 private:
  std::string m_fileName;
  std::FILE* m_file = nullptr;
};
