// The tree view's text form (the nodes property: one line per node, a tab per
// level) read and written back. Byte 0 even: the rest is the text, read into
// nodes; odd: the rest is a small program building nodes through the node API
// with captions holding line breaks and tabs. Either way the nodes written as
// text and read again must be the same tree (captions with their line breaks
// and leading tabs as spaces, as the writer documents), and that text must
// read and write back unchanged.
#include <QApplication>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "controls/paramtreeview.h"
#include "fuzz/FuzzApplication.h"

namespace {

using Tree = std::vector<std::pair<int, std::string>>;  // level and caption, depth-first

Tree Snapshot(const TParamTreeview& view) {
  Tree tree;
  const TTreeNodes* all = view.Items();
  for (int i = 0; i < all->Count(); ++i) tree.emplace_back(all->Item(i)->Level(), all->Item(i)->Text());
  return tree;
}

// A caption as the text form keeps it: line breaks (CR LF as one) and leading tabs become spaces.
std::string AsWritten(std::string s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    out += (s[i] == '\r' || s[i] == '\n') ? ' ' : s[i];
  }
  for (size_t i = 0; i < out.size() && out[i] == '\t'; ++i) out[i] = ' ';
  return out;
}

[[noreturn]] void Fail(const char* what, const QString& text) {
  std::fprintf(stderr, "tree text round trip: %s\ntext: %s\n", what, text.toUtf8().toPercentEncoding().constData());
  std::abort();
}

// Pieces of captions: the characters the text form treats specially, and plain ones.
const char* const kPieces[] = {"\t", "\n", "\r", "\r\n", " ", "a", "B", "<A HREF=\"x\">v</A>", "\xC3\xA9", "\xE2\x82\xAC",
                               ""};

std::string Caption(const std::uint8_t*& p, const std::uint8_t* end) {
  std::string s;
  const int n = p < end ? *p++ % 6 : 0;
  for (int i = 0; i < n && p < end; ++i) s += kPieces[*p++ % std::size(kPieces)];
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzApplication<QApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  static TParamTreeview& view = *new TParamTreeview();  // lives as long as the application
  const std::uint8_t* p = data + 1;
  const std::uint8_t* const end = data + size;
  Tree expected;
  if ((data[0] & 1) == 0) {
    view.setNodes(QString::fromUtf8(reinterpret_cast<const char*>(p), end - p));
    expected = Snapshot(view);
    for (auto& [level, caption] : expected) caption = AsWritten(caption);
  } else {
    TTreeNodes* all = view.Items();
    all->Clear();
    while (p < end && all->Count() < 200) {
      const std::uint8_t op = *p++;
      TTreeNode* at = all->Count() > 0 && p < end ? all->Item(*p++ % all->Count()) : nullptr;
      switch (op % 6) {
        case 0: all->AddChild(at, Caption(p, end)); break;
        case 1: all->AddChildFirst(at, Caption(p, end)); break;
        case 2: all->Add(at, Caption(p, end)); break;
        case 3: all->Insert(at, Caption(p, end)); break;
        case 4: if (at) at->SetText(Caption(p, end)); break;
        case 5: if (at && op % 4 == 1) all->Delete(at); break;
      }
    }
    expected = Snapshot(view);
    for (auto& [level, caption] : expected) caption = AsWritten(caption);
  }
  const QString written = view.nodes();
  view.setNodes(written);
  if (Snapshot(view) != expected) Fail("the nodes read back differ", written);
  if (view.nodes() != written) Fail("the text written again differs", written);
  return 0;
}
