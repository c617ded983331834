// The controls' adapters for the randomized sessions: how each control is
// built from generated markup, where its parameters lie, how its items are
// addressed, and the operations on its items. Only the controls' public API.
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <deque>
#include <map>
#include <type_traits>

#include "controls/ParamInteraction.h"
#include "controls/ParamItemDelegate.h"
#include "controls/ParamLabel.h"
#include "controls/ParamListbox.h"
#include "controls/paramchklist.h"
#include "controls/paramtreeview.h"
#include "tests/randomized/Randomized.h"

namespace randomized {

namespace {

// TRect holds exclusive right and bottom edges while QRect takes a width and height, so
// 10,20,30,50 becomes a 20-by-30 rectangle at 10,20.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// Works on any control with a Font() accessor; each Make calls it with the defaults, so every
// generated layout starts from the same face and size.
template <class C>
void Fonted(C* c, const std::string& face = "DejaVu Sans", int size = 10) {
  c->Font()->SetName(face);
  c->Font()->SetSize(size);
}

// Hooks an event: the recorder unless the event is unhooked.
template <class F, class R>
void Set(F& handler, bool on, R recorder) {
  // With on false the handler is left empty rather than pointing at the recorder.
  if (on) handler = recorder;
  else handler = nullptr;
}

// ---------------------------------------------------------------------------
// The label: one markup text, one item.

class LabelAdapter : public Adapter {
 public:
  const char* Name() const override { return "label"; }

  // Builds a label from 1 + rng.Below(3) lines of generated markup, joined by newlines; the whole
  // label is a single item.
  QWidget* Make(QWidget* parent, Rng& rng) override {
    auto* label = new TParamLabel(nullptr, parent);
    Fonted(label);
    label->SetTabStop(rng.Below(3) != 0);
    std::string text;
    const int lines = 1 + static_cast<int>(rng.Below(3));
    for (int i = 0; i < lines; ++i) text += (i ? "\n" : "") + Markup(rng, 2 + static_cast<int>(rng.Below(4)));
    label->SetHTML(text);
    // The label's only item gets a fresh id on each build; every event, edit and snapshot of this
    // control uses it.
    m_id = NewId();
    return label;
  }
  QWidget* MouseTarget(QWidget* control) override { return control; }
  // The parameters' rectangles in label coordinates, at most 40, taken in reference order.
  std::vector<QRect> Targets(QWidget* control) override {
    auto* label = static_cast<TParamLabel*>(control);
    std::vector<QRect> rects;
    for (int i = 0; i < label->GetParamRefCount() && i < 40; ++i)
      rects.push_back(ToQRect(label->GetParamRect(label->GetParamRefs(i))));
    return rects;
  }
  std::vector<Item> Snapshot(QWidget* control) override {
    // The single item's text is the label's full markup as htmlText returns it.
    return {Item{m_id, static_cast<TParamLabel*>(control)->htmlText().toStdString()}};
  }
  // Each handler forwards to Session::Raised with the label's id. An event listed in off gets no
  // handler. Select, Enter, Exit, EditDone, Changed and the two control events are hooked whatever
  // off holds.
  void Hook(QWidget* control, const std::set<Ev>& off) override {
    auto* c = static_cast<TParamLabel*>(control);
    Session* s = session;
    const std::uint64_t id = m_id;
    const auto on = [&off](Ev e) { return !off.count(e); };
    // Makes handlers for events that carry a writable value; the value goes to the session by
    // address so it can change what the label receives.
    const auto edit = [s, id](Ev e) {
      return [s, id, e](TObject*, const std::string& h, std::string& v) { s->Raised(e, id, h, &v); };
    };
    // Makes handlers for events that fill a string list and set a flag; both reach the session by
    // address.
    const auto popup = [s, id](Ev e) {
      return [s, id, e](TObject*, const std::string& h, TStringList* l, bool& f) { s->Raised(e, id, h, nullptr, &f, l); };
    };
    const auto tell = [s, id](Ev e) {
      return [s, id, e](TObject*, const std::string& h, const std::string&) { s->Raised(e, id, h); };
    };
    Set(c->OnParamClick, on(Ev::Click), edit(Ev::Click));
    Set(c->OnParamPopup, on(Ev::Popup), popup(Ev::Popup));
    Set(c->OnParamList, on(Ev::List), popup(Ev::List));
    Set(c->OnParamSelect, true, tell(Ev::Select));
    // Changed reports the old and new values, passed as the last two arguments of Raised.
    c->OnParamChanged = [s, id](TObject*, const std::string& h, const std::string& o, const std::string& n) {
      s->Raised(Ev::Changed, id, h, nullptr, nullptr, nullptr, &o, &n);
    };
    Set(c->OnParamHint, on(Ev::Hint), [s, id](TObject*, const std::string& h, std::string& v, bool& f) {
      s->Raised(Ev::Hint, id, h, &v, &f);
    });
    Set(c->OnParamEnter, true, tell(Ev::Enter));
    Set(c->OnParamExit, true, tell(Ev::Exit));
    Set(c->OnParamEditStart, on(Ev::EditStart), edit(Ev::EditStart));
    Set(c->OnParamEditDone, true, edit(Ev::EditDone));
    Set(c->OnParamQuery, on(Ev::Query), edit(Ev::Query));
    Set(c->OnParamCustomEdit, on(Ev::CustomEdit),
        [s, id](TObject*, const std::string& h, const std::string&, const std::string&, TRect) {
          s->Raised(Ev::CustomEdit, id, h);
        });
    c->OnControlClick = [s, id](TObject*, int, int, const std::string& cid, const std::string&, const std::string&) {
      s->Raised(Ev::ControlClick, id, cid);
    };
    c->OnControlHint = [s, id](TObject*, const std::string& cid, std::string& hint, bool& show) {
      s->Raised(Ev::ControlHint, id, cid, &hint, &show);
    };
  }
  void Structure(QWidget* control, std::uint32_t a, std::uint32_t b, std::uint32_t c) override {
    auto* label = static_cast<TParamLabel*>(control);
    // The line list is edited in place, so UpdateDisplText follows every branch.
    TStringList* lines = label->HTMLText();
    Rng rng(c);
    switch (a % 4) {
      case 0: lines->Add(Markup(rng, 1 + static_cast<int>(b % 3))); break;
      case 1: lines->Insert(0, Markup(rng, 1 + static_cast<int>(b % 3))); break;
      case 2: if (lines->Count() > 0) lines->Delete(static_cast<int>(b % static_cast<std::uint32_t>(lines->Count()))); break;
      default: label->SetHTML(std::string()); break;
    }
    label->UpdateDisplText();
    // Any structural change counts as a touch of the label's single item.
    session->Touched(m_id);
  }
  void Rewrite(QWidget* control, std::uint64_t, const std::string& markup) override {
    // The id argument is ignored: the label has only m_id.
    static_cast<TParamLabel*>(control)->SetHTML(markup);
    static_cast<TParamLabel*>(control)->UpdateDisplText();
    session->Touched(m_id);
  }
  // Deleting the only item empties the markup; m_id is kept.
  void DeleteItem(QWidget* control, std::uint64_t id) override { Rewrite(control, id, std::string()); }
  void Clear(QWidget* control) override { Rewrite(control, m_id, std::string()); }
  void Write(QWidget* control, std::uint64_t, const std::string& href, const std::string& value) override {
    static_cast<TParamLabel*>(control)->SetParam(href, value);
    session->Touched(m_id);
  }
  // a % 11 picks one of eleven settings and b gives its value; a=9 with b=0 sets focus parameter 0
  // % 8 - 1 = -1.
  void Property(QWidget* control, std::uint32_t a, std::uint32_t b) override {
    auto* l = static_cast<TParamLabel*>(control);
    switch (a % 11) {
      case 0: l->SetAdvanceOnReturn(b % 2); break;
      case 1: l->SetParamListSorted(b % 2); break;
      case 2: l->SetHover(b % 3 != 0); break;
      case 3: l->SetParamHint(b % 2); break;
      case 4: l->SetEmptyParam(b % 3 == 0 ? "" : b % 3 == 1 ? "?" : "-"); break;
      case 5: l->SetEditAutoSize(b % 2); break;
      case 6: l->SetLineSpacing(static_cast<int>(b % 6)); break;
      case 7: l->SetAutoSizing(b % 4 == 0); break;
      case 8: l->SetTabStop(b % 3 != 0); break;
      // b % 8 - 1 spans -1 to 6.
      case 9: l->SetFocusParam(static_cast<int>(b % 8) - 1); break;
      // The border style and width are set together, the width from b % 4, so 0 to 3.
      default: l->SetBorderStyle(b % 2 ? bsSingle : bsNone); l->SetBorderWidth(static_cast<int>(b % 4)); break;
    }
  }
  void SetFont(QWidget* control, const std::string& face, int size) override {
    Fonted(static_cast<TParamLabel*>(control), face, size);
  }

 private:
  std::uint64_t m_id = 0;
};

// ---------------------------------------------------------------------------
// The list controls: one markup string per item.

template <class L>
class ListAdapter : public Adapter {
 public:
  explicit ListAdapter(const char* name) : m_name(name) {}
  const char* Name() const override { return m_name; }

  // m_ids runs parallel to the items: m_ids[i] is the id of item i. Add returns the index where
  // the item landed, which on a sorted list need not be the end, so the id is inserted at that
  // index.
  QWidget* Make(QWidget* parent, Rng& rng) override {
    auto* list = new L(nullptr, parent);
    Fonted(list);
    m_ids.clear();
    const int n = 1 + static_cast<int>(rng.Below(8));
    for (int i = 0; i < n; ++i) {
      const int before = list->Count();
      const int at = list->Items()->Add(Markup(rng, 1 + static_cast<int>(rng.Below(4))));
      // If Add leaves the count unchanged, no id is recorded, which keeps m_ids the same length as
      // the list.
      if (list->Count() > before) m_ids.insert(m_ids.begin() + at, NewId());
    }
    // The texts the ids now match, the baseline for later rematches.
    m_last = Texts(list);
    return list;
  }
  QWidget* MouseTarget(QWidget* control) override { return static_cast<L*>(control)->viewport(); }
  // Only items whose rectangle meets the viewport are used, with at most 12 parameter rectangles
  // each.
  std::vector<QRect> Targets(QWidget* control) override {
    auto* list = static_cast<L*>(control);
    std::vector<QRect> rects;
    const QRect view = list->viewport()->rect();
    for (int i = 0; i < list->Count(); ++i) {
      if (!ToQRect(list->ItemRect(i)).intersects(view)) continue;
      for (int n = 0; n < list->GetParamItemRefCount(i) && n < 12; ++n) rects.push_back(ToQRect(list->ItemParamRect(i, n)));
    }
    return rects;
  }
  std::vector<Item> Snapshot(QWidget* control) override {
    auto* list = static_cast<L*>(control);
    // On a count mismatch the session fails once, then m_ids is trimmed or padded; padded slots
    // start at 0 and receive fresh ids, so later snapshots line up again.
    if (static_cast<size_t>(list->Count()) != m_ids.size()) {
      session->Fail("item-count", "the list has " + std::to_string(list->Count()) + " items where " + std::to_string(m_ids.size()) +
                    " were put");
      m_ids.resize(static_cast<size_t>(list->Count()));
      for (auto& id : m_ids)
        if (id == 0) id = NewId();
    }
    // A sorted list moves an item its write sorts elsewhere.
    if (list->Sorted() && Texts(list) != m_last) Rematch(m_last, list);
    // Refreshed after every snapshot, so the next call rematches only if the texts changed again.
    m_last = Texts(list);
    std::vector<Item> items;
    for (int i = 0; i < list->Count(); ++i) items.push_back(Item{m_ids[static_cast<size_t>(i)], list->Items()->Strings(i)});
    return items;
  }
  bool SortsItems(QWidget* control) override { return static_cast<L*>(control)->Sorted(); }
  // The id of the item at index as an event names it: a write may have
  // sorted its item elsewhere since the ids were last matched.
  std::uint64_t Id(L* list, int index) {
    // An index outside m_ids, -1 included, yields 0.
    if (list->Sorted() && Texts(list) != m_last) Rematch(m_last, list);
    return index >= 0 && static_cast<size_t>(index) < m_ids.size() ? m_ids[static_cast<size_t>(index)] : 0;
  }
  // Handlers capture this and the control and resolve each index through Id, so an event names the
  // item's current id even after a write re-sorted the list.
  void Hook(QWidget* control, const std::set<Ev>& off) override {
    auto* c = static_cast<L*>(control);
    Session* s = session;
    const auto on = [&off](Ev e) { return !off.count(e); };
    const auto edit = [this, s, c](Ev e) {
      return [this, s, c, e](TObject*, int idx, const std::string& h, std::string& v) { s->Raised(e, Id(c, idx), h, &v); };
    };
    const auto popup = [this, s, c](Ev e) {
      return [this, s, c, e](TObject*, int idx, const std::string& h, TStringList* l, bool& f) {
        s->Raised(e, Id(c, idx), h, nullptr, &f, l);
      };
    };
    const auto tell = [this, s, c](Ev e) {
      return [this, s, c, e](TObject*, int idx, const std::string& h, const std::string&) { s->Raised(e, Id(c, idx), h); };
    };
    Set(c->OnParamClick, on(Ev::Click), edit(Ev::Click));
    Set(c->OnParamPrepare, true, edit(Ev::Prepare));
    Set(c->OnParamPopup, on(Ev::Popup), popup(Ev::Popup));
    Set(c->OnParamList, on(Ev::List), popup(Ev::List));
    Set(c->OnParamSelect, true, tell(Ev::Select));
    c->OnParamChanged = [this, s, c](TObject*, int idx, const std::string& h, const std::string& o, std::string& n) {
      // The new value is passed twice: once by address as the writable value and once as the new
      // text.
      s->Raised(Ev::Changed, Id(c, idx), h, &n, nullptr, nullptr, &o, &n);
    };
    if constexpr (std::is_same_v<L, TParamCheckList>) {  // the check list's hint event names no item
      Set(c->OnParamHint, on(Ev::Hint), [s](TObject*, const std::string& h, std::string& v, bool& f) {
        // Hints from the check list are raised with id 0 for that reason.
        s->Raised(Ev::Hint, 0, h, &v, &f);
      });
    } else {
      Set(c->OnParamHint, on(Ev::Hint), [this, s, c](TObject*, int idx, const std::string& h, std::string& v, bool& f) {
        s->Raised(Ev::Hint, Id(c, idx), h, &v, &f);
      });
    }
    Set(c->OnParamEnter, true, tell(Ev::Enter));
    Set(c->OnParamExit, true, tell(Ev::Exit));
    Set(c->OnParamEditStart, on(Ev::EditStart), edit(Ev::EditStart));
    Set(c->OnParamEditDone, true, edit(Ev::EditDone));
    Set(c->OnParamQuery, on(Ev::Query), edit(Ev::Query));
    Set(c->OnParamCustomEdit, on(Ev::CustomEdit),
        [this, s, c](TObject*, int idx, const std::string& h, const std::string&, const std::string&, TRect) {
          s->Raised(Ev::CustomEdit, Id(c, idx), h);
        });
    c->OnControlClick = [this, s, c](TObject*, int, int, int item, const std::string& cid, const std::string&,
                                     const std::string&) { s->Raised(Ev::ControlClick, Id(c, item), cid); };
    // Control hints carry no item, so every list raises them with id 0.
    c->OnControlHint = [s](TObject*, const std::string& cid, std::string& hint, bool& show) {
      s->Raised(Ev::ControlHint, 0, cid, &hint, &show);
    };
  }

  // Ids follow the items through a reordering: matched by text, equal texts
  // in order; an item whose text changed (a write that sorted it elsewhere)
  // takes the id left over.
  void Rematch(const std::vector<std::string>& texts, L* list) {
    // Each text maps to a queue of the old positions that held it, so equal texts pair off first
    // to first: old A,B,A with ids 1,2,3 reordered to A,A,B gives ids 1,3,2.
    std::map<std::string, std::deque<size_t>> byText;
    for (size_t i = 0; i < texts.size() && i < m_ids.size(); ++i) byText[texts[i]].push_back(i);
    // A 0 marks a position whose text matched no old position.
    std::vector<std::uint64_t> ids(static_cast<size_t>(list->Count()), 0);
    std::vector<bool> used(m_ids.size(), false);
    for (int i = 0; i < list->Count(); ++i) {
      auto& q = byText[list->Items()->Strings(i)];
      if (q.empty()) continue;
      ids[static_cast<size_t>(i)] = m_ids[q.front()];
      used[q.front()] = true;
      q.pop_front();
    }
    // Unmatched positions take the unused old ids in old order, and fresh ids once those run out:
    // old A,B with ids 1,2 becoming A,C gives C the id 2.
    size_t next = 0;
    for (auto& id : ids) {
      if (id != 0) continue;
      while (next < used.size() && used[next]) ++next;
      id = next < used.size() ? m_ids[next++] : NewId();
    }
    m_ids = std::move(ids);
    // The ids now match the current texts.
    m_last = Texts(list);
  }
  std::vector<std::string> Texts(L* list) {
    std::vector<std::string> t;
    for (int i = 0; i < list->Count(); ++i) t.push_back(list->Items()->Strings(i));
    return t;
  }

  // i and j are indices chosen by b and c, and a % 12 picks the operation. Each branch makes the
  // same change to m_ids that it makes to the items, or rematches by text when the list reorders
  // them itself.
  void Structure(QWidget* control, std::uint32_t a, std::uint32_t b, std::uint32_t c) override {
    auto* list = static_cast<L*>(control);
    TStringList* items = list->Items();
    const int n = list->Count();
    const int i = n > 0 ? static_cast<int>(b % static_cast<std::uint32_t>(n)) : 0;
    const int j = n > 0 ? static_cast<int>(c % static_cast<std::uint32_t>(n)) : 0;
    // The markup seed mixes c and b, and its part count comes from a.
    Rng rng(c * 31 + b);
    const std::string markup = Markup(rng, 1 + static_cast<int>(a % 3));
    // Insert and Move run only on an unsorted list.
    const bool sorted = list->Sorted();
    switch (a % 12) {
      case 0: {
        const int at = items->Add(markup);
        // Add reports the landing index, so the id goes wherever a sorted list placed the item.
        if (list->Count() > n) m_ids.insert(m_ids.begin() + at, NewId());
        break;
      }
      case 1:
        if (sorted) break;
        // b % (n + 1) allows the end: with n=3 and b=7 the item goes in at 3, after the last.
        items->Insert(n > 0 ? static_cast<int>(b % static_cast<std::uint32_t>(n + 1)) : 0, markup);
        // The same position as the Insert above, computed again.
        m_ids.insert(m_ids.begin() + (n > 0 ? static_cast<int>(b % static_cast<std::uint32_t>(n + 1)) : 0), NewId());
        break;
      case 2:
        if (n == 0) break;
        items->Delete(i);
        m_ids.erase(m_ids.begin() + i);
        break;
      case 3:
        if (n == 0 || sorted) break;
        items->Move(i, j);
        // The id is erased and reinserted at j, the same erase-then-insert order the item moves
        // in.
        if (i != j) {
          const std::uint64_t id = m_ids[static_cast<size_t>(i)];
          m_ids.erase(m_ids.begin() + i);
          m_ids.insert(m_ids.begin() + j, id);
        }
        break;
      case 4:
        if (n == 0) break;
        items->Exchange(i, j);
        std::swap(m_ids[static_cast<size_t>(i)], m_ids[static_cast<size_t>(j)]);
        break;
      case 5: {
        const auto texts = Texts(list);
        items->Sort();
        // Sort reorders by text, so the ids follow through Rematch using the texts from before the
        // sort.
        Rematch(texts, list);
        break;
      }
      case 6:
        items->Clear();
        m_ids.clear();
        break;
      // c % (n + 1) - 1 spans -1 to n - 1, and an empty list gets -1; with n=4 and c=10 this gives
      // 10 % 5 - 1 = -1.
      case 7: list->SetItemIndex(n > 0 ? static_cast<int>(c % static_cast<std::uint32_t>(n + 1)) - 1 : -1); break;
      case 8: {
        const auto texts = Texts(list);
        // Turning sorting on may reorder the items, hence the rematch with the earlier texts.
        list->SetSorted(b % 3 == 0);
        Rematch(texts, list);
        break;
      }
      case 9: list->SetMultiSelect(b % 3 == 0); break;
      case 10: Extra(list, i, b, c); break;
      default:
        if (n > 0) list->SetTopIndex(i);
        break;
    }
    // Refreshed after every branch, so Snapshot and Id see no change left to rematch.
    m_last = Texts(list);
  }
  // What one list control has beyond the other.
  virtual void Extra(L* list, int i, std::uint32_t b, std::uint32_t c) = 0;

  // Linear search; -1 when the id names no item.
  int IndexOf(std::uint64_t id) const {
    for (size_t i = 0; i < m_ids.size(); ++i)
      if (m_ids[i] == id) return static_cast<int>(i);
    return -1;
  }
  void Rewrite(QWidget* control, std::uint64_t id, const std::string& markup) override {
    auto* list = static_cast<L*>(control);
    const int i = IndexOf(id);
    // An unknown id, or an index beyond the list, does nothing.
    if (i < 0 || i >= list->Count()) return;
    const auto texts = Texts(list);
    list->Items()->SetStrings(i, markup);
    // Rematch carries the ids across, since a sorted list may move the rewritten item.
    Rematch(texts, list);
    session->Touched(id);
  }
  void DeleteItem(QWidget* control, std::uint64_t id) override {
    auto* list = static_cast<L*>(control);
    const int i = IndexOf(id);
    if (i < 0 || i >= list->Count()) return;
    list->Items()->Delete(i);
    m_ids.erase(m_ids.begin() + i);
    // The item and its id are removed at the same index, keeping the two in step.
    m_last = Texts(list);
  }
  void Clear(QWidget* control) override {
    static_cast<L*>(control)->Items()->Clear();
    m_ids.clear();
    m_last.clear();
  }
  void Write(QWidget* control, std::uint64_t id, const std::string& href, const std::string& value) override {
    auto* list = static_cast<L*>(control);
    const int i = IndexOf(id);
    // Does nothing when the id names no item in the list.
    if (i < 0 || i >= list->Count()) return;
    const auto texts = Texts(list);
    list->SetItemParam(i, href, value);
    session->Touched(id);
    if (list->Sorted()) Rematch(texts, list);  // the written item may sort elsewhere
    m_last = Texts(list);
  }
  void Property(QWidget* control, std::uint32_t a, std::uint32_t b) override {
    auto* l = static_cast<L*>(control);
    // a % 10 picks one of ten settings and b its value; the last is the subclass's wrap setting.
    switch (a % 10) {
      case 0: l->SetAdvanceOnReturn(b % 2); break;
      case 1: l->SetParamListSorted(b % 2); break;
      case 2: l->SetHover(b % 3 != 0); break;
      case 3: l->SetParamHint(b % 2); break;
      case 4: l->SetEmptyParam(b % 3 == 0 ? "" : b % 3 == 1 ? "?" : "-"); break;
      case 5: l->SetEditAutoSize(b % 2); break;
      case 6: l->SetLineSpacing(static_cast<int>(b % 6)); break;
      case 7: l->SetShowSelection(b % 3 != 0); break;
      // Heights run from 10 to 39.
      case 8: l->SetItemHeight(10 + static_cast<int>(b % 30)); break;
      default: Wrap(l, b % 2); break;
    }
  }
  virtual void Wrap(L* list, bool on) = 0;
  void SetFont(QWidget* control, const std::string& face, int size) override {
    Fonted(static_cast<L*>(control), face, size);
  }

 protected:
  const char* m_name;
  // m_ids[i] is the id of item i.
  std::vector<std::uint64_t> m_ids;
  std::vector<std::string> m_last;  // the texts the ids were last matched with
};

class ListBoxAdapter : public ListAdapter<TParamListBox> {
 public:
  ListBoxAdapter() : ListAdapter("listbox") {}
  void Extra(TParamListBox* list, int, std::uint32_t b, std::uint32_t) override {
    // b is a multiple of 3: an even b turns blinking on (b=6) and an odd one off (b=3); any other
    // b selects all items.
    if (b % 3 == 0) list->SetEnableBlink(b % 2 == 0);
    else list->SelectAll();
  }
  void Wrap(TParamListBox* list, bool on) override { list->SetMultiline(on); }
};

class CheckListAdapter : public ListAdapter<TParamCheckList> {
 public:
  CheckListAdapter() : ListAdapter("checklist") {}
  // i is Structure's item index, c picks the change and b its value.
  void Extra(TParamCheckList* list, int i, std::uint32_t b, std::uint32_t c) override {
    if (list->Count() == 0) return;
    switch (c % 6) {
      case 0: list->SetState(i, static_cast<TCheckBoxState>(b % 3)); break;
      case 1: list->SetItemEnabled(i, b % 3 != 0); break;
      case 2: list->SetIndent(i, static_cast<int>(b % 4)); break;
      case 3: list->SetComment(i, b % 2 == 0); break;
      case 4: list->SetAllowGrayed(b % 2 == 0); break;
      default: {
        // SortAllComments can reorder the items, so the ids are rematched with the texts from
        // before it.
        const auto texts = Texts(list);
        list->SortAllComments();
        Rematch(texts, list);
        break;
      }
    }
  }
  void Wrap(TParamCheckList* list, bool on) override { list->SetWordWrap(on); }
};

// ---------------------------------------------------------------------------
// The tree view: one markup string per node.

class TreeAdapter : public Adapter {
 public:
  const char* Name() const override { return "treeview"; }

  // Ids are keyed by node pointer. Each of 1 + rng.Below(10) nodes goes under a randomly chosen
  // existing node, or with no parent; a chosen parent above level 2 is replaced by no parent,
  // which keeps the tree shallow.
  QWidget* Make(QWidget* parent, Rng& rng) override {
    auto* tree = new TParamTreeview(nullptr, parent);
    Fonted(tree);
    m_ids.clear();
    TTreeNodes* nodes = tree->Items();
    const int n = 1 + static_cast<int>(rng.Below(10));
    for (int i = 0; i < n; ++i) {
      TTreeNode* under = nodes->Count() > 0 && rng.Below(2) ? nodes->Item(static_cast<int>(rng.Below(nodes->Count()))) : nullptr;
      if (under && under->Level() > 2) under = nullptr;
      m_ids[nodes->AddChild(under, Markup(rng, 1 + static_cast<int>(rng.Below(4))))] = NewId();
    }
    if (rng.Below(2)) tree->FullExpand();
    // The view's own text editor (a tree that is not read-only) rewrites a
    // node whole, as the user typed it: the user rewrote that item. The view
    // commits it through its delegate's signal, or by itself when it closes
    // the editor (the current node moved): the node counts as rewritten at
    // either, and when the editor goes.
    auto* editors = new Editors(tree, this);
    // The filter sees children added to the viewport, where the view's editors appear.
    tree->viewport()->installEventFilter(editors);
    // A commit from the delegate touches the node its editor was opened for; editors the filter
    // never recorded give 0 and are ignored.
    QObject::connect(tree->itemDelegate(), &QAbstractItemDelegate::commitData, tree, [this, editors](QWidget* editor) {
      if (const std::uint64_t id = editors->NodeOf(editor); id != 0 && session) session->Touched(id);
    });
    return tree;
  }
  // The editors the view opens (children of its viewport), each with the id
  // of the node it edits: the current one when it opens.
  class Editors : public QObject {
   public:
    // Parented to the tree, so the filter is deleted with it.
    Editors(TParamTreeview* tree, TreeAdapter* adapter) : QObject(tree), m_tree(tree), m_adapter(adapter) {}
    // Any child added to the viewport is taken as an editor and tagged with the node that is
    // current at that moment; with no current node nothing is recorded. It returns false so the
    // viewport still handles the event.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() != QEvent::ChildAdded) return false;
      QObject* child = static_cast<QChildEvent*>(e)->child();
      if (TTreeNode* node = m_tree->NodeOf(m_tree->currentIndex())) {
        const std::uint64_t id = m_adapter->Id(node);
        m_nodes[child] = id;
        connect(child, &QObject::destroyed, this, [this, child, id] {
          // The entry is dropped when the editor is destroyed, so a later lookup of the freed
          // address finds nothing.
          m_nodes.erase(child);
          // The session may be gone by then, hence the null check.
          if (m_adapter->session) m_adapter->session->Touched(id);
        });
      }
      return false;
    }
    // The node of an editor; 0 for none. Qt may name an editor already freed
    // (a commit queued before the editor went): it is looked up, never read.
    std::uint64_t NodeOf(const QObject* editor) const {
      const auto it = m_nodes.find(editor);
      return it == m_nodes.end() ? 0 : it->second;
    }

   private:
    TParamTreeview* m_tree;
    TreeAdapter* m_adapter;
    // Keys are compared as addresses only, never dereferenced.
    std::map<const QObject*, std::uint64_t> m_nodes;
  };
  QWidget* MouseTarget(QWidget* control) override { return static_cast<TParamTreeview*>(control)->viewport(); }
  // Each visible node's text rectangle is split into three equal strips: a 90-wide rectangle at
  // x=10 gives strips at 10, 40 and 70, each 30 wide. Nodes stop being taken once 60 rectangles
  // are collected.
  std::vector<QRect> Targets(QWidget* control) override {
    auto* tree = static_cast<TParamTreeview*>(control);
    std::vector<QRect> rects;
    const QRect view = tree->viewport()->rect();
    for (int i = 0; i < tree->Items()->Count() && rects.size() < 60; ++i) {
      TTreeNode* node = tree->Items()->Item(i);
      if (!node->IsVisible()) continue;
      const QRect r = ToQRect(node->DisplayRect(true));
      if (r.isEmpty() || !r.intersects(view)) continue;
      // The width stays at least 1 for rectangles narrower than three pixels.
      const int w = std::max(1, r.width() / 3);
      for (int k = 0; k < 3; ++k) rects.push_back(QRect(r.left() + k * w, r.top(), w, r.height()));
    }
    return rects;
  }
  std::vector<Item> Snapshot(QWidget* control) override {
    auto* tree = static_cast<TParamTreeview*>(control);
    std::vector<Item> items;
    const TTreeNodes* nodes = tree->Items();
    // A count mismatch fails the session but does not stop the snapshot.
    if (static_cast<size_t>(nodes->Count()) != m_ids.size())
      session->Fail("item-count", "the tree has " + std::to_string(nodes->Count()) + " nodes where " + std::to_string(m_ids.size()) +
                    " were put");
    for (int i = 0; i < nodes->Count(); ++i) {
      TTreeNode* node = nodes->Item(i);
      auto it = m_ids.find(node);
      if (it == m_ids.end()) {
        session->Fail("item-count", "a node the application did not add");
        // An unknown node fails once and then keeps a fresh id, so later snapshots do not fail
        // again for it.
        it = m_ids.emplace(node, NewId()).first;
      }
      items.push_back(Item{it->second, node->Text()});
    }
    return items;
  }
  std::uint64_t Id(TTreeNode* node) const {
    // 0 for a node the adapter never recorded.
    const auto it = m_ids.find(node);
    return it == m_ids.end() ? 0 : it->second;
  }
  TTreeNode* NodeOf(TParamTreeview* tree, std::uint64_t id) const {
    // Linear search over the map; the tree argument is not used.
    for (const auto& [node, nid] : m_ids)
      if (nid == id) return node;
    (void)tree;
    return nullptr;
  }
  // Handlers turn the node pointer into its id through Id, so a node unknown to the map is raised
  // with 0.
  void Hook(QWidget* control, const std::set<Ev>& off) override {
    auto* c = static_cast<TParamTreeview*>(control);
    Session* s = session;
    const auto on = [&off](Ev e) { return !off.count(e); };
    const auto edit = [this, s](Ev e) {
      return [this, s, e](TObject*, TTreeNode* n, const std::string& h, std::string& v) { s->Raised(e, Id(n), h, &v); };
    };
    const auto popup = [this, s](Ev e) {
      return [this, s, e](TObject*, TTreeNode* n, const std::string& h, TStringList* l, bool& f) {
        s->Raised(e, Id(n), h, nullptr, &f, l);
      };
    };
    const auto tell = [this, s](Ev e) {
      return [this, s, e](TObject*, TTreeNode* n, const std::string& h, const std::string&) { s->Raised(e, Id(n), h); };
    };
    Set(c->OnParamClick, on(Ev::Click), edit(Ev::Click));
    Set(c->OnParamPrepare, true, edit(Ev::Prepare));
    Set(c->OnParamPopup, on(Ev::Popup), popup(Ev::Popup));
    Set(c->OnParamList, on(Ev::List), popup(Ev::List));
    Set(c->OnParamSelect, true, tell(Ev::Select));
    c->OnParamChanged = [this, s](TObject*, TTreeNode* n, const std::string& h, const std::string& o,
                                  const std::string& v) {
      s->Raised(Ev::Changed, Id(n), h, nullptr, nullptr, nullptr, &o, &v);
    };
    Set(c->OnParamHint, on(Ev::Hint),
        [this, s](TObject*, TTreeNode* n, const std::string& h, std::string& v, bool& f) {
          s->Raised(Ev::Hint, Id(n), h, &v, &f);
        });
    Set(c->OnParamEnter, true, tell(Ev::Enter));
    Set(c->OnParamExit, true, tell(Ev::Exit));
    Set(c->OnParamEditStart, on(Ev::EditStart), edit(Ev::EditStart));
    Set(c->OnParamEditDone, true, edit(Ev::EditDone));
    Set(c->OnParamQuery, on(Ev::Query), edit(Ev::Query));
    Set(c->OnParamCustomEdit, on(Ev::CustomEdit),
        [this, s](TObject*, TTreeNode* n, const std::string& h, const std::string&, const std::string&, TRect) {
          s->Raised(Ev::CustomEdit, Id(n), h);
        });
    c->OnControlClick = [this, s](TObject*, int, int, TTreeNode* n, const std::string& cid, const std::string&,
                                  const std::string&) { s->Raised(Ev::ControlClick, Id(n), cid); };
  }
  // Forgets node and everything under it (before it is deleted).
  void Forget(TTreeNode* node) {
    // Children go before the node itself, so its whole subtree leaves m_ids.
    for (int i = 0; i < node->Count(); ++i) Forget(node->Item(i));
    m_ids.erase(node);
  }
  // b picks a node, which is null on an empty tree, a % 11 picks the operation, and b and c seed
  // the markup.
  void Structure(QWidget* control, std::uint32_t a, std::uint32_t b, std::uint32_t c) override {
    auto* tree = static_cast<TParamTreeview*>(control);
    TTreeNodes* nodes = tree->Items();
    const int n = nodes->Count();
    TTreeNode* node = n > 0 ? nodes->Item(static_cast<int>(b % static_cast<std::uint32_t>(n))) : nullptr;
    Rng rng(c * 31 + b);
    const std::string markup = Markup(rng, 1 + static_cast<int>(a % 3));
    switch (a % 11) {
      // Each of the four add variants records its new node's pointer with a fresh id.
      case 0: m_ids[nodes->AddChild(node, markup)] = NewId(); break;
      case 1: m_ids[nodes->AddChildFirst(node, markup)] = NewId(); break;
      case 2: m_ids[nodes->Add(node, markup)] = NewId(); break;
      case 3: m_ids[nodes->Insert(node, markup)] = NewId(); break;
      case 4:
        if (!node) break;
        // Runs before Delete, while the node's children can still be walked.
        Forget(node);
        nodes->Delete(node);
        break;
      case 5:
        nodes->Clear();
        // The map is emptied along with the nodes, so no stale pointer stays behind.
        m_ids.clear();
        break;
      case 6: if (node) node->Expand(c % 2 == 0); break;
      case 7: if (node) node->Collapse(c % 2 == 0); break;
      case 8: if (c % 2) tree->FullExpand(); else tree->FullCollapse(); break;
      // c % 4 == 0 selects no node.
      case 9: tree->SetSelected(c % 4 == 0 ? nullptr : node); break;
      default: if (node) node->MakeVisible(); break;
    }
  }
  void Rewrite(QWidget* control, std::uint64_t id, const std::string& markup) override {
    // Does nothing when the id names no known node.
    if (TTreeNode* node = NodeOf(static_cast<TParamTreeview*>(control), id)) {
      node->SetText(markup);
      session->Touched(id);
    }
  }
  void DeleteItem(QWidget* control, std::uint64_t id) override {
    auto* tree = static_cast<TParamTreeview*>(control);
    if (TTreeNode* node = NodeOf(tree, id)) {
      Forget(node);
      // The subtree's ids are forgotten first, for the same reason as in Structure.
      tree->Items()->Delete(node);
    }
  }
  void Clear(QWidget* control) override {
    static_cast<TParamTreeview*>(control)->Items()->Clear();
    m_ids.clear();
  }
  void Write(QWidget* control, std::uint64_t id, const std::string& href, const std::string& value) override {
    auto* tree = static_cast<TParamTreeview*>(control);
    if (TTreeNode* node = NodeOf(tree, id)) {
      tree->SetNodeParameter(node, href, value);
      session->Touched(id);
    }
  }
  void Property(QWidget* control, std::uint32_t a, std::uint32_t b) override {
    auto* t = static_cast<TParamTreeview*>(control);
    // a % 11 picks one of eleven settings and b its value.
    switch (a % 11) {
      case 0: t->SetAdvanceOnReturn(b % 2); break;
      case 1: t->SetParamListSorted(b % 2); break;
      case 2: t->SetHover(b % 3 != 0); break;
      case 3: t->SetParamHint(b % 2); break;
      case 4: t->SetEmptyParam(b % 3 == 0 ? "" : b % 3 == 1 ? "?" : "-"); break;
      case 5: t->SetEditAutoSize(b % 2); break;
      case 6: t->SetWordWrap(b % 2); break;
      case 7: t->SetShowSelection(b % 3 != 0); break;
      case 8: t->SetShowFocusBorder(b % 2); break;
      case 9: t->SetIndent(5 + static_cast<int>(b % 30)); break;
      // Read-only for one b in four; otherwise the view's own text editor tracked in Make can
      // open.
      default: t->SetReadOnly(b % 4 == 0); break;
    }
  }
  void SetFont(QWidget* control, const std::string& face, int size) override {
    Fonted(static_cast<TParamTreeview*>(control), face, size);
  }

 private:
  // Keyed by node pointer, so an entry is valid only while its node exists.
  std::map<TTreeNode*, std::uint64_t> m_ids;
};

// ---------------------------------------------------------------------------
// The item delegate: a table over a standard model, seen through a sorting and
// filtering proxy. Every cell is an item; its id rides in a role of its own,
// so it follows the cell through sorts, moves and resets. The model
// operations are the items' operations.

class DelegateAdapter : public Adapter {
 public:
  // A data role of its own that holds each cell's id, so the id moves with the cell through sorts,
  // moves and proxy resets.
  static constexpr int kIdRole = Qt::UserRole + 7;
  // Every row has this many cells, and each cell is one item.
  static constexpr int kColumns = 2;

  // Tells the session of a write by the view's own whole-cell editor (a cell
  // without parameters edited as text): the user rewrote that item.
  class Cells : public QStandardItemModel {
   public:
    explicit Cells(DelegateAdapter* a) : m_a(a) {}
    // Only successful EditRole writes count, and the id is read from the written cell;
    // display-role writes such as Structure's are reported by their caller instead.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
      const bool ok = QStandardItemModel::setData(index, value, role);
      if (ok && role == Qt::EditRole && m_a->session) m_a->session->Touched(index.data(kIdRole).toULongLong());
      return ok;
    }

   private:
    DelegateAdapter* m_a;
  };

  const char* Name() const override { return "delegate"; }

  // The proxy is released before the model is replaced, so it never holds a freed source model.
  QWidget* Make(QWidget* parent, Rng& rng) override {
    m_proxy.reset();
    m_model = std::make_unique<Cells>(this);
    m_proxy = std::make_unique<QSortFilterProxyModel>();
    m_model->setColumnCount(kColumns);
    const int n = 1 + static_cast<int>(rng.Below(8));
    for (int i = 0; i < n; ++i) m_model->appendRow(Row(rng));
    // The source is attached after the rows are filled.
    m_proxy->setSourceModel(m_model.get());
    auto* view = new QTableView(parent);
    view->setModel(m_proxy.get());
    // Parented to the view, which is how Delegate finds it; it serves either every column or only
    // column 1, leaving column 0 to the view's default delegate.
    auto* delegate = new TParamItemDelegate(view);
    if (rng.Below(2)) view->setItemDelegate(delegate);
    else view->setItemDelegateForColumn(1, delegate);
    view->setWordWrap(rng.Below(2) != 0);
    view->setSortingEnabled(rng.Below(3) == 0);
    view->setColumnWidth(0, 120 + static_cast<int>(rng.Below(120)));
    view->setColumnWidth(1, 200 + static_cast<int>(rng.Below(200)));
    if (rng.Below(2)) view->resizeRowsToContents();
    // Applied through SetFont, since a table view has no Font() accessor.
    SetFont(view, "DejaVu Sans", 10);
    return view;
  }
  static QTableView* View(QWidget* control) { return static_cast<QTableView*>(control); }
  static TParamItemDelegate* Delegate(QWidget* control) {
    // Looks only at direct children, the place Make parents the delegate.
    return control->findChild<TParamItemDelegate*>(QString(), Qt::FindDirectChildrenOnly);
  }
  QList<QStandardItem*> Row(Rng& rng) {
    QList<QStandardItem*> row;
    for (int k = 0; k < kColumns; ++k) {
      // The markup part count here is rng.Below(4), without the + 1 used by the other adapters.
      auto* item = new QStandardItem(QString::fromStdString(Markup(rng, static_cast<int>(rng.Below(4)))));
      // Each cell gets a fresh id stored in kIdRole.
      item->setData(QVariant::fromValue<qulonglong>(NewId()), kIdRole);
      row.append(item);
    }
    return row;
  }
  QWidget* MouseTarget(QWidget* control) override { return View(control)->viewport(); }
  // Walks the proxy's rows, which are the ones not filtered out, until 60 rectangles are
  // collected; cells outside the viewport are skipped.
  std::vector<QRect> Targets(QWidget* control) override {
    QTableView* view = View(control);
    TParamItemDelegate* d = Delegate(control);
    std::vector<QRect> rects;
    const QRect shown = view->viewport()->rect();
    for (int r = 0; r < m_proxy->rowCount() && rects.size() < 60; ++r)
      for (int k = 0; k < m_proxy->columnCount(); ++k) {
        const QModelIndex index = m_proxy->index(r, k);
        if (!view->visualRect(index).intersects(shown)) continue;
        if (view->itemDelegateForIndex(index) != d) {  // a plain cell: its middle
          // A cell the delegate does not draw gives its own rectangle inset by 4 and 2 pixels.
          rects.push_back(view->visualRect(index).adjusted(4, 2, -4, -2));
          continue;
        }
        // The parameter count is parsed from the cell text; at most 12 rectangles are taken per
        // cell.
        const int count = ParamRefsOf(index.data().toString().toStdString()).count;
        for (int p = 0; p < count && p < 12; ++p) rects.push_back(d->ParamRect(index, p));
      }
    return rects;
  }
  // Reads the source model, so filtered rows still count and the order is the model's rather than
  // the view's.
  std::vector<Item> Snapshot(QWidget*) override {
    std::vector<Item> items;
    for (int r = 0; r < m_model->rowCount(); ++r)
      for (int k = 0; k < m_model->columnCount(); ++k) {
        const QModelIndex index = m_model->index(r, k);
        items.push_back(Item{index.data(kIdRole).toULongLong(), index.data().toString().toStdString()});
      }
    return items;
  }
  // An invalid index gives 0.
  static std::uint64_t Id(const QModelIndex& index) { return index.isValid() ? index.data(kIdRole).toULongLong() : 0; }
  // Scans the source model cell by cell; an invalid index when the id is not found.
  QModelIndex SourceOf(std::uint64_t id) const {
    for (int r = 0; r < m_model->rowCount(); ++r)
      for (int k = 0; k < m_model->columnCount(); ++k)
        if (Id(m_model->index(r, k)) == id) return m_model->index(r, k);
    return QModelIndex();
  }
  // Every handler reads the id from the index's role, so no mapping is kept here; the id also
  // survives proxy remapping.
  void Hook(QWidget* control, const std::set<Ev>& off) override {
    TParamItemDelegate* c = Delegate(control);
    Session* s = session;
    const auto on = [&off](Ev e) { return !off.count(e); };
    const auto edit = [s](Ev e) {
      return [s, e](TObject*, const QModelIndex& i, const std::string& h, std::string& v) { s->Raised(e, Id(i), h, &v); };
    };
    const auto popup = [s](Ev e) {
      return [s, e](TObject*, const QModelIndex& i, const std::string& h, TStringList* l, bool& f) {
        s->Raised(e, Id(i), h, nullptr, &f, l);
      };
    };
    const auto tell = [s](Ev e) {
      return [s, e](TObject*, const QModelIndex& i, const std::string& h, const std::string&) { s->Raised(e, Id(i), h); };
    };
    Set(c->OnParamClick, on(Ev::Click), edit(Ev::Click));
    Set(c->OnParamPopup, on(Ev::Popup), popup(Ev::Popup));
    Set(c->OnParamList, on(Ev::List), popup(Ev::List));
    Set(c->OnParamSelect, true, tell(Ev::Select));
    c->OnParamChanged = [s](TObject*, const QModelIndex& i, const std::string& h, const std::string& o,
                            const std::string& n) { s->Raised(Ev::Changed, Id(i), h, nullptr, nullptr, nullptr, &o, &n); };
    Set(c->OnParamHint, on(Ev::Hint), [s](TObject*, const QModelIndex& i, const std::string& h, std::string& v, bool& f) {
      s->Raised(Ev::Hint, Id(i), h, &v, &f);
    });
    Set(c->OnParamEnter, true, tell(Ev::Enter));
    Set(c->OnParamExit, true, tell(Ev::Exit));
    Set(c->OnParamEditStart, on(Ev::EditStart), edit(Ev::EditStart));
    Set(c->OnParamEditDone, true, edit(Ev::EditDone));
    Set(c->OnParamQuery, on(Ev::Query), edit(Ev::Query));
    Set(c->OnParamCustomEdit, on(Ev::CustomEdit),
        [s](TObject*, const QModelIndex& i, const std::string& h, const std::string&, const std::string&, TRect) {
          s->Raised(Ev::CustomEdit, Id(i), h);
        });
    c->OnControlClick = [s](TObject*, int, int, const QModelIndex& i, const std::string& cid, const std::string&,
                            const std::string&) { s->Raised(Ev::ControlClick, Id(i), cid); };
  }
  // Row indices i and j refer to source rows; a % 12 picks the operation and b and c seed the
  // markup.
  void Structure(QWidget* control, std::uint32_t a, std::uint32_t b, std::uint32_t c) override {
    QTableView* view = View(control);
    const int n = m_model->rowCount();
    const int i = n > 0 ? static_cast<int>(b % static_cast<std::uint32_t>(n)) : 0;
    const int j = n > 0 ? static_cast<int>(c % static_cast<std::uint32_t>(n)) : 0;
    Rng rng(c * 31 + b);
    switch (a % 12) {
      // b % (n + 1) allows the end; an empty model inserts at 0.
      case 0: m_model->insertRow(static_cast<int>(b % static_cast<std::uint32_t>(n + 1)), Row(rng)); break;
      case 1: if (n > 0) m_model->removeRow(i); break;
      // Sorting through the view changes the proxy's order only, while the next case reorders the
      // source model itself.
      case 2: view->sortByColumn(static_cast<int>(c % kColumns), c % 4 < 2 ? Qt::AscendingOrder : Qt::DescendingOrder); break;
      case 3: m_model->sort(static_cast<int>(c % kColumns), c % 4 < 2 ? Qt::AscendingOrder : Qt::DescendingOrder); break;
      case 4: {  // the proxy resets: every index the view and the delegate held goes
        m_proxy->setSourceModel(nullptr);
        m_proxy->setSourceModel(m_model.get());
        break;
      }
      case 5: {  // the application writes a cell through the view's model
        if (n == 0) break;
        const QModelIndex cell = m_model->index(i, static_cast<int>(c % kColumns));
        // Written through the proxy in the display role, so Cells::setData does not count it and
        // the touch is reported below.
        m_proxy->setData(m_proxy->mapFromSource(cell), QString::fromStdString(Markup(rng, 1 + static_cast<int>(a % 3))),
                         Qt::DisplayRole);
        session->Touched(Id(cell));
        break;
      }
      case 6: {  // a row moves
        if (n == 0 || i == j) break;
        // takeRow keeps the items, so their ids move with them; j < n and n - 1 rows remain, so j
        // is at most the end.
        const QList<QStandardItem*> row = m_model->takeRow(i);
        m_model->insertRow(j, row);
        break;
      }
      case 7: m_model->removeRows(0, n); break;
      case 8:
        view->setCurrentIndex(n > 0 ? m_proxy->mapFromSource(m_model->index(i, static_cast<int>(c % kColumns)))
                                    : QModelIndex());
        break;
      case 9:  // rows filtered out of the view, or back
        m_proxy->setFilterKeyColumn(static_cast<int>(c % kColumns));
        // c % 3 == 0 clears the filter; otherwise the filter is one letter from 'a' to 'e', and
        // c=7 gives 'c'.
        m_proxy->setFilterFixedString(c % 3 == 0 ? QString() : QString(QChar('a' + static_cast<char>(c % 5))));
        break;
      case 10:
        if (c % 2) view->resizeRowsToContents();
        else view->resizeColumnsToContents();
        break;
      default:
        if (n > 0) view->scrollTo(m_proxy->mapFromSource(m_model->index(i, 0)));
        break;
    }
  }
  void Rewrite(QWidget*, std::uint64_t id, const std::string& markup) override {
    const QModelIndex cell = SourceOf(id);
    if (!cell.isValid()) return;
    // Reports the touch itself after setting the item's text.
    m_model->itemFromIndex(cell)->setText(QString::fromStdString(markup));
    session->Touched(id);
  }
  void DeleteItem(QWidget*, std::uint64_t id) override {
    const QModelIndex cell = SourceOf(id);
    // Removes the whole row, so the sibling cell and its id go too.
    if (cell.isValid()) m_model->removeRow(cell.row());
  }
  void Clear(QWidget*) override { m_model->removeRows(0, m_model->rowCount()); }
  void Write(QWidget* control, std::uint64_t id, const std::string& href, const std::string& value) override {
    const QModelIndex cell = SourceOf(id);
    if (!cell.isValid()) return;
    // SetParam takes an index of the view's model, so the source cell is mapped through the proxy.
    Delegate(control)->SetParam(m_proxy->mapFromSource(cell), href, value);
    session->Touched(id);
  }
  void Property(QWidget* control, std::uint32_t a, std::uint32_t b) override {
    TParamItemDelegate* d = Delegate(control);
    QTableView* view = View(control);
    // a % 12 picks one of twelve settings, six on the delegate and six on the view; b gives the
    // value.
    switch (a % 12) {
      case 0: d->SetAdvanceOnReturn(b % 2); break;
      case 1: d->SetParamListSorted(b % 2); break;
      case 2: d->SetHover(b % 3 != 0); break;
      case 3: d->SetParamHint(b % 2); break;
      case 4: d->SetEmptyParam(b % 3 == 0 ? "" : b % 3 == 1 ? "?" : "-"); break;
      case 5: d->SetEditAutoSize(b % 2); break;
      case 6: d->SetWholeCellEditing(b % 3 != 0); break;
      case 7: view->setWordWrap(b % 2); break;
      case 8: view->setSortingEnabled(b % 3 == 0); break;
      // Sets column b % 2 to width 10 + b % 400, so b=401 makes column 1 eleven pixels wide.
      case 9: view->setColumnWidth(static_cast<int>(b % kColumns), 10 + static_cast<int>(b % 400)); break;
      case 10: view->setSelectionBehavior(b % 2 ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems); break;
      default: view->setEditTriggers(b % 2 ? QAbstractItemView::NoEditTriggers
                                           : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                 QAbstractItemView::AnyKeyPressed);
        break;
    }
  }
  void SetFont(QWidget* control, const std::string& face, int size) override {
    // Applied as a QFont on the view, since the table has no Font() accessor.
    QFont f(QString::fromStdString(face));
    f.setPointSize(size);
    control->setFont(f);
  }

 private:
  // The model and its proxy outlive the view (the application owns them);
  // the next build replaces them.
  std::unique_ptr<Cells> m_model;
  // Declared after m_model, so it is destroyed first and never outlives its source model.
  std::unique_ptr<QSortFilterProxyModel> m_proxy;
};

}  // namespace

// The same names MakeAdapter accepts.
std::vector<std::string> AdapterNames() { return {"label", "listbox", "checklist", "treeview", "delegate"}; }

std::unique_ptr<Adapter> MakeAdapter(const std::string& name) {
  if (name == "label") return std::make_unique<LabelAdapter>();
  if (name == "listbox") return std::make_unique<ListBoxAdapter>();
  if (name == "checklist") return std::make_unique<CheckListAdapter>();
  if (name == "treeview") return std::make_unique<TreeAdapter>();
  if (name == "delegate") return std::make_unique<DelegateAdapter>();
  // Any other name gives nullptr.
  return nullptr;
}

}  // namespace randomized
