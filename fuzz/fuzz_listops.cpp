// The item operations of the list box and the check list as a small program:
// byte 0 picks the control and its starting Sorted, MultiSelect and
// Duplicates; each later byte is an operation whose operands follow it. Items
// are built from anchors over a few hrefs (in any letter case), values with
// the characters the entity encoding covers, nested tags and entities.
// After every operation: a value written with SetItemParam reads back as
// written through GetItemParam (which decodes what it encodes), the
// references of an item agree with its count, and a sorted list stays sorted.
#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>

#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "fuzz/FuzzApplication.h"

using namespace paramcontrols;

namespace {

const char* const kHrefs[] = {"a", "A", "b", "p1", "x y", "Q"};
const char* const kPieces[] = {"<", ">", "&", "\"", "&amp;", "&lt;", "&#65;", "&#x20AC;", "</", " ", "v", "W",
                               "\xC3\xA9", "\r\n", "\t", ""};

struct Program {
  const std::uint8_t* p;
  const std::uint8_t* end;
  int Next() { return p < end ? *p++ : 0; }
  bool Done() const { return p >= end; }
};

std::string Value(Program& in) {
  std::string s;
  const int n = in.Next() % 5;
  for (int i = 0; i < n; ++i) s += kPieces[in.Next() % std::size(kPieces)];
  return s;
}

std::string Href(Program& in) { return kHrefs[in.Next() % std::size(kHrefs)]; }

std::string Item(Program& in) {
  std::string s;
  const int n = in.Next() % 5;
  for (int i = 0; i < n; ++i) {
    // Operands are read one statement at a time: the order of a + b's operands is unspecified.
    const int kind = in.Next() % 7;
    const std::string href = kind == 1 || kind == 2 || kind == 4 ? Href(in) : std::string();
    const std::string value = kind != 0 && kind != 4 && kind != 6 ? Value(in) : std::string();
    switch (kind) {
      case 0: s += "text "; break;
      case 1: s += "<A HREF=\"" + href + "\">" + value + "</A>"; break;
      case 2: s += "<A HREF=\"" + href + "\" CLASS=\"EDIT\">" + value + "</A>"; break;
      case 3: s += "<B>" + value + "</B>"; break;
      case 4: s += "<A HREF=\"" + href + "\" CLASS=\"TOGGLE\" PROPS=\"0|1\">1</A>"; break;
      case 5: s += value; break;
      case 6: s += static_cast<char>(in.Next()); break;
    }
  }
  return s;
}

[[noreturn]] void Fail(const char* what, const TParamListBase& list) {
  std::fprintf(stderr, "list operations: %s\n", what);
  for (const QString& item : list.items()) std::fprintf(stderr, "  item: %s\n", item.toUtf8().constData());
  std::abort();
}

void Check(TParamListBase& list) {
  const TStringList* items = list.Items();
  if (list.Sorted())
    for (int i = 1; i < items->Count(); ++i)
      if (CompareText((*items)[i - 1], (*items)[i]) > 0) Fail("a sorted list is out of order", list);
  int refs = 0;
  for (int i = 0; i < items->Count(); ++i) {
    const int n = list.GetParamItemRefCount(i);
    refs += n;
    for (int k = 0; k < n; ++k) {
      const std::string href = list.GetParamItemRefs(i, k);
      if (href != UpperCase(href)) Fail("a reference is not upper case", list);
      const int first = list.GetParamItemIndex(i, href);
      if (first < 0 || first > k) Fail("a reference is not found where it stands", list);
      list.GetItemParam(i, href);
    }
  }
  if (list.GetParamRefCount() != refs) Fail("the references of the items do not add up", list);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzApplication<QApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1 || size > 2048) return 0;
  Program in{data + 1, data + size};
  const bool checkList = data[0] & 1;
  std::unique_ptr<TParamListBase> list;
  TParamCheckList* chk = nullptr;
  if (checkList) {
    auto c = std::make_unique<TParamCheckList>();
    chk = c.get();
    list = std::move(c);
  } else {
    list = std::make_unique<TParamListBox>();
  }
  list->resize(200, 120);
  list->SetMultiSelect(data[0] & 2);
  list->SetSorted(data[0] & 4);
  if (chk) chk->SetDuplicates(!(data[0] & 8));
  TStringList* items = list->Items();
  for (int steps = 0; !in.Done() && steps < 64; ++steps) {
    const int op = in.Next();
    const int count = items->Count();
    const int at = count > 0 ? in.Next() % count : -1;
    switch (op % 12) {
      case 0: items->Add(Item(in)); break;
      case 1:
        if (!list->Sorted()) items->Insert(count > 0 ? in.Next() % (count + 1) : 0, Item(in));
        break;
      case 2: if (at >= 0) items->Delete(at); break;
      case 3: {  // write a parameter and read it back where the item went
        if (at < 0) break;
        const std::string href = Href(in), value = Value(in);
        std::string markup = (*items)[at], stored;
        if (!GetHREFValue(markup, href, stored)) {
          list->SetItemParam(at, href, value);
          if ((*items)[at] != markup) Fail("a write without its parameter changed the item", *list);
          break;
        }
        list->SetItemParam(at, href, value);
        if (items->Count() != count) Fail("a write changed the number of items", *list);
        SetHREFValue(markup, href, HTMLPrep(value));
        int where = at;
        if (list->Sorted()) where = -1;
        for (int i = 0; i < items->Count() && where < 0; ++i)
          if ((*items)[i] == markup) where = i;
        if (where < 0 || (*items)[where] != markup) Fail("the written item is not where it should be", *list);
        if (list->GetItemParam(where, href) != value) Fail("a written value reads back otherwise", *list);
        break;
      }
      case 4: list->SetSorted(!list->Sorted()); break;
      case 5:
        if (chk) {
          chk->SetDuplicates(!chk->Duplicates());
          if (!chk->Duplicates()) {
            std::unordered_set<std::string> seen;
            for (int i = 0; i < items->Count(); ++i)
              if (!seen.insert(UpperCase((*items)[i])).second) Fail("a duplicate stayed", *list);
          }
        }
        break;
      case 6:
        if (at >= 0 && !list->Sorted()) {
          const int other = in.Next() % count;
          if (op & 16) items->Exchange(at, other); else items->Move(at, other);
        }
        break;
      case 7: if (op % 5 == 0) items->Clear(); break;
      case 8: {  // the first item holding href; the check list's calls take the stored (encoded) value
        const std::string href = Href(in), value = Value(in);
        const int holder = list->GetParamRefIndex(href);
        std::string stored;
        const bool held = holder >= 0 && GetHREFValue((*items)[holder], href, stored);
        list->SetParam(href, value);
        if (!chk && held && !list->Sorted() && list->GetParam(href) != value)
          Fail("SetParam then GetParam differ", *list);
        break;
      }
      case 9: if (at >= 0) list->SetItemIndex(at); break;
      case 10: if (at >= 0) items->SetStrings(at, Item(in)); break;
      case 11: if (at >= 0) list->GetParamItemRefs(at, in.Next() % 8 - 2); break;
    }
    Check(*list);
  }
  return 0;
}
