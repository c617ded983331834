// String routines that read and rewrite parameters and widgets in markup.
// All work on positions in the markup; none keeps state.

#include <string_view>

#include "markup/ControlTag.h"
#include "markup/MarkupText.h"
#include "markup/ParHTML.h"
#include "markup/engine/Text.h"

using namespace paramcontrols;

namespace {

using markup::FindCI;

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to, bool ignoreCase) {
  const std::string needle = ignoreCase ? UpperCase(from) : std::string(from);
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (true) {
    const size_t hit = ignoreCase ? FindCI(s, needle, pos) : s.find(needle, pos);
    if (hit == std::string_view::npos || needle.empty()) break;
    out.append(s.substr(pos, hit - pos));
    out.append(to);
    pos = hit + needle.size();
  }
  out.append(s.substr(pos));
  return out;
}

// The text after upperName up to the next double quote (to the end when none follows).
std::string QuotedAfter(std::string_view tag, std::string_view upperName) {
  const size_t p = FindCI(tag, upperName);
  if (p == std::string_view::npos) return {};
  const size_t start = p + upperName.size();
  const size_t q = tag.find('"', start);
  return std::string(tag.substr(start, q == std::string_view::npos ? std::string_view::npos : q - start));
}

// The text between the two double quotes that follow the attribute.
std::string ControlAttribute(std::string_view tag, std::string_view upperName) {
  const size_t p = FindCI(tag, upperName);
  if (p == std::string_view::npos) return {};
  const size_t q1 = tag.find('"', p + upperName.size());
  if (q1 == std::string_view::npos) return {};
  const size_t q2 = tag.find('"', q1 + 1);
  return std::string(tag.substr(q1 + 1, q2 == std::string_view::npos ? std::string_view::npos : q2 - q1 - 1));
}


// Finds the <CONTROL> tag with the given ID: the position of its "<" and of its ">" (npos when none).
bool FindControl(std::string_view m, const std::string& id, size_t& lt, size_t& gt, TControlTag& tag) {
  size_t pos = 0;
  while (true) {
    lt = FindCI(m, "<CONTROL ", pos);
    if (lt == std::string_view::npos) return false;
    gt = m.find('>', lt);
    const std::string_view text = m.substr(lt + 9, gt == std::string_view::npos ? std::string_view::npos : gt - lt - 9);
    tag = ParseControlTag(text);
    if (tag.ID == id) return true;
    pos = lt + 1;
  }
}

}  // namespace

TControlTag ParseControlTag(std::string_view tag) {
  TControlTag t;
  t.Type = UpperCase(ControlAttribute(tag, "TYPE="));
  t.Width = ControlAttribute(tag, "WIDTH=");
  t.ID = ControlAttribute(tag, "ID=");
  t.Value = ReplaceAll(ReplaceAll(ControlAttribute(tag, "VALUE="), "&lt;", "<", false), "&gt;", ">", false);
  return t;
}

namespace {

// Where the value of the first anchor with href lies: from after its tag's
// ">" to the next "<". False when there is none.
bool FindHREFValue(std::string_view m, const std::string& href, size_t& start, size_t& end) {
  size_t pos = 0;
  while (true) {
    const size_t p = FindCI(m, "HREF=\"", pos);
    if (p == std::string_view::npos) return false;
    const size_t idStart = p + 6;
    pos = idStart;
    const size_t q = m.find('"', idStart);
    if (q == std::string_view::npos) continue;
    if (!SameText(m.substr(idStart, q - idStart), href)) continue;
    // A later anchor has no ">" or "<" either when this one has none.
    const size_t gt = m.find('>', q + 1);
    if (gt == std::string_view::npos) return false;
    const size_t lt = m.find('<', gt + 1);
    if (lt == std::string_view::npos) return false;
    start = gt + 1;
    end = lt;
    return true;
  }
}

}  // namespace

bool GetHREFValue(const std::string& Markup, const std::string& href, std::string& value) {
  size_t start = 0, end = 0;
  if (!FindHREFValue(Markup, href, start, end)) return false;
  value.assign(Markup, start, end - start);
  return true;
}

bool SetHREFValue(std::string& Markup, const std::string& href, const std::string& value) {
  // The value is written where GetHREFValue reads it: in that anchor, also
  // when tags follow its text (a search for the old text could miss it or
  // land in a later anchor that shows the same text).
  size_t start = 0, end = 0;
  if (!FindHREFValue(Markup, href, start, end)) return false;
  Markup.replace(start, end - start, value);
  return true;
}

bool ExtractParamInfo(const std::string& Markup, const std::string& href, std::string& ParamClass,
                      std::string& value, std::string& props, std::string& hint) {
  const std::string_view m(Markup);
  size_t pos = 0;
  while (true) {
    const size_t p = FindCI(m, "<A", pos);
    if (p == std::string_view::npos) return false;
    const size_t start = p + 3;
    if (start > m.size()) return false;
    const size_t gt = m.find('>', start);
    if (gt == std::string_view::npos) return false;  // no later tag ends either
    const std::string_view tag = m.substr(start, gt - start + 1);
    pos = gt + 1;
    if (!SameText(QuotedAfter(tag, "HREF=\""), href)) continue;
    const size_t close = m.find("</", pos);
    if (close == std::string_view::npos) return false;
    ParamClass = UpperCase(QuotedAfter(tag, "CLASS=\""));
    props = QuotedAfter(tag, "PROPS=\"");
    hint = QuotedAfter(tag, "HINT=\"");
    value.assign(m.substr(pos, close - pos));
    return true;
  }
}

void PropToList(const std::string& props, TStringList* List) {
  if (!List) return;
  List->BeginUpdate();
  List->Clear();
  size_t pos = 0;
  while (true) {
    const size_t bar = props.find('|', pos);
    if (bar == std::string::npos) break;
    List->Add(props.substr(pos, bar - pos));
    pos = bar + 1;
  }
  if (pos < props.size()) List->Add(props.substr(pos));
  List->EndUpdate();
}

bool GetControlValue(const std::string& Markup, const std::string& ControlID, std::string& ControlValue) {
  size_t lt = 0, gt = 0;
  TControlTag tag;
  if (!FindControl(Markup, ControlID, lt, gt, tag)) return false;
  ControlValue = tag.Value;
  return true;
}

bool SetControlValue(std::string& Markup, const std::string& ControlID, const std::string& ControlValue) {
  size_t lt = 0, gt = 0;
  TControlTag tag;
  if (!FindControl(Markup, ControlID, lt, gt, tag)) return false;
  const std::string escaped = ReplaceAll(ReplaceAll(ControlValue, "<", "&lt;", false), ">", "&gt;", false);
  std::string out = Markup.substr(0, lt + 1);
  out += "CONTROL ID=\"" + tag.ID + "\" VALUE=\"" + escaped + "\" WIDTH=\"" + tag.Width + "\" TYPE=\"" + tag.Type +
         "\">";
  if (gt != std::string::npos) out.append(Markup, gt + 1, std::string::npos);
  Markup = std::move(out);
  return true;
}

std::string HTMLPrep(const std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string InvHTMLPrep(const std::string& Text) {
  // One pass, left to right, so that every text HTMLPrep wrote comes back as
  // it was: "&amp;quot;" is the text "&quot;", not a double quote.
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}};
  std::string out;
  out.reserve(Text.size());
  const std::string_view s(Text);
  for (size_t i = 0; i < s.size();) {
    bool replaced = false;
    if (s[i] == '&') {
      for (const auto& [name, c] : kEntities)
        if (s.substr(i, name.size()) == name) {
          out += c;
          i += name.size();
          replaced = true;
          break;
        }
      size_t length = 0;
      std::string character;
      if (!replaced && markup::ReadNumericReference(s.substr(i), length, character)) {
        out += character;
        i += length;
        replaced = true;
      }
    }
    if (!replaced) out += s[i++];
  }
  return out;
}

std::string HTMLStrip(const std::string& Markup) {
  // Views strip every caption: markup without line breaks is not copied first.
  const bool breaks =
      FindCI(Markup, "<BR>") != std::string::npos || FindCI(Markup, "<HR>") != std::string::npos;
  const std::string replaced =
      breaks ? ReplaceAll(ReplaceAll(Markup, "<BR>", "\r\n", true), "<HR>", "\r\n", true) : std::string();
  const std::string& m = breaks ? replaced : Markup;
  std::string out;
  out.reserve(m.size());
  size_t pos = 0;
  while (pos < m.size()) {
    const size_t lt = m.find('<', pos);
    if (lt == std::string::npos) break;
    out.append(m, pos, lt - pos);
    const size_t gt = m.find('>', lt);
    if (gt == std::string::npos) return out;  // an unterminated tag swallows the rest
    pos = gt + 1;
  }
  if (pos < m.size()) out.append(m, pos, std::string::npos);
  return out;
}

std::string HiLight(const std::string& Markup, const std::string& Word, const std::string& Tag, bool CaseSensitive) {
  if (Word.empty()) return Markup;
  // Visible characters and, for each count n of visible characters before
  // it, the first markup position after them.
  std::string plain;
  std::vector<size_t> place;  // place[n]: markup position with n visible characters before it
  place.push_back(0);
  for (size_t i = 0; i < Markup.size();) {
    if (Markup[i] == '<') {
      const size_t gt = Markup.find('>', i);
      if (gt == std::string::npos) break;
      i = gt + 1;
      continue;
    }
    plain += Markup[i];
    place.push_back(++i);
  }
  const std::string hay = CaseSensitive ? plain : UpperCase(plain);
  const std::string needle = CaseSensitive ? Word : UpperCase(Word);
  const std::string open = "<" + Tag + ">", close = "</" + Tag + ">";
  std::vector<std::pair<size_t, const std::string*>> inserts;
  for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + needle.size())) {
    inserts.emplace_back(place[p], &open);
    const size_t after = p + needle.size();
    inserts.emplace_back(after >= plain.size() ? Markup.size() : place[after], &close);
  }
  if (inserts.empty()) return Markup;
  std::string out;
  out.reserve(Markup.size() + inserts.size() * (Tag.size() + 3));
  size_t pos = 0;
  for (const auto& [at, text] : inserts) {
    out.append(Markup, pos, at - pos);
    out += *text;
    pos = at;
  }
  out.append(Markup, pos, std::string::npos);
  return out;
}

std::string UnHiLight(const std::string& Markup, const std::string& Tag) {
  const std::string tag = UpperCase(Tag);
  return ReplaceAll(ReplaceAll(Markup, "<" + tag + ">", "", true), "</" + tag + ">", "", true);
}
