// The step generator, the steps' text form, generated markup and the shrinker.
#include <array>
#include <cstdio>
#include <sstream>

#include "tests/randomized/Randomized.h"

namespace randomized {

namespace {

// kOps below is indexed by the Op value, so its entries must stay in the enum's order.
struct OpInfo {
  Op op;
  const char* name;
  int weight;  // how often the generator draws it
};

// The weights add up to 112, so, for example, key is drawn 20 times in 112 and move 16 times in
// 112.
constexpr std::array<OpInfo, static_cast<size_t>(Op::Count_)> kOps{{
    {Op::Move, "move", 16},
    {Op::Press, "press", 7},
    {Op::Release, "release", 7},
    {Op::Click, "click", 14},
    {Op::DoubleClick, "dblclick", 4},
    {Op::RightClick, "rclick", 2},
    {Op::Wheel, "wheel", 2},
    {Op::Key, "key", 20},
    {Op::Type, "type", 6},
    {Op::Focus, "focus", 4},
    {Op::Resize, "resize", 3},
    {Op::Rewrite, "rewrite", 3},
    {Op::Structure, "struct", 6},
    {Op::Look, "look", 2},
    {Op::Property, "prop", 3},
    {Op::Arm, "arm", 7},
    {Op::Hook, "hook", 2},
    {Op::Tooltip, "tooltip", 2},
    {Op::Wait, "wait", 2},
}};

}  // namespace

// Each call adds a fixed odd step to the state and scrambles the sum with xor-shifts and
// multiplies; equal states always give equal sequences.
std::uint64_t Rng::Next() {
  std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::vector<Step> Generate(std::uint64_t seed, int count) {
  int total = 0;
  for (const OpInfo& o : kOps) total += o.weight;
  // A seed of 0 still gives the Rng a non-zero start, because of the + 1.
  Rng rng(seed * 0x2545F4914F6CDD1Dull + 1);
  std::vector<Step> steps;
  steps.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Walks the weights from the front: for example, pick 25 passes move (25 - 16 = 9) and press
    // (9 - 7 = 2), and 2 < 7 selects release.
    int pick = static_cast<int>(rng.Below(static_cast<std::uint32_t>(total)));
    Op op = Op::Wait;
    for (const OpInfo& o : kOps) {
      if (pick < o.weight) {
        op = o.op;
        break;
      }
      pick -= o.weight;
    }
    Step s;
    s.op = op;
    // a, b and c each lie in 0..999; the session reads them with modulo, so each op uses them in
    // its own way.
    s.a = rng.Below(1000);
    s.b = rng.Below(1000);
    s.c = rng.Below(1000);
    steps.push_back(s);
  }
  return steps;
}

// Each step becomes name:a:b:c and steps are separated by spaces; FromText reads the same form
// back.
std::string ToText(const std::vector<Step>& steps) {
  std::string text;
  for (const Step& s : steps) {
    if (!text.empty()) text += ' ';
    text += kOps[static_cast<size_t>(s.op)].name;
    text += ':' + std::to_string(s.a) + ':' + std::to_string(s.b) + ':' + std::to_string(s.c);
  }
  return text;
}

// Returns true with no steps for empty text; on an error, steps holds the steps read so far and
// error names the first bad word.
bool FromText(const std::string& text, std::vector<Step>& steps, std::string* error) {
  steps.clear();
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    const size_t colon = word.find(':');
    const std::string name = word.substr(0, colon);
    Step s;
    bool known = false;
    // The name is matched exactly, so case matters.
    for (const OpInfo& o : kOps)
      if (name == o.name) {
        s.op = o.op;
        known = true;
      }
    unsigned a = 0, b = 0, c = 0;
    if (!known || colon == std::string::npos ||
        std::sscanf(word.c_str() + colon, ":%u:%u:%u", &a, &b, &c) != 3) {
      if (error) *error = "not a step: " + word;
      return false;
    }
    s.a = a;
    s.b = b;
    s.c = c;
    steps.push_back(s);
  }
  return true;
}

// Gives the same name:a:b:c form as one word of ToText.
std::string Describe(const Step& s) {
  return std::string(kOps[static_cast<size_t>(s.op)].name) + ":" + std::to_string(s.a) + ":" + std::to_string(s.b) +
         ":" + std::to_string(s.c);
}

const char* Name(Ev e) {
  // The names are indexed by the Ev value, so they must follow the enum's order; the same holds
  // for the Action names below.
  static const char* const names[] = {"Click",    "Prepare", "Popup",     "List",      "Select",
                                      "Changed",  "Hint",    "Enter",     "Exit",      "EditStart",
                                      "EditDone", "Query",   "CustomEdit", "ControlClick", "ControlHint"};
  return names[static_cast<size_t>(e)];
}

const char* Name(Action a) {
  static const char* const names[] = {"change value", "flag off", "rewrite", "delete item", "clear",
                                      "write",        "delete",   "deleteLater", "nested loop", "dialog"};
  return names[static_cast<size_t>(a)];
}

// ---------------------------------------------------------------------------
// Markup

namespace {

// The words include a non-ASCII letter, a currency sign and escaped entities, so values exercise
// encoding.
const char* const kWords[] = {"Send", "the", "report", "to", "every", "colleague", "before", "noon", "and",
                              "wait", "for", "an", "answer", "Zürich", "€", "a&amp;b", "&#8364;", "x"};
// The classes include an empty one, a lowercase duplicate and an unknown one, beside the known
// classes.
const char* const kClasses[] = {"", "TOGGLE", "MENU", "LIST", "DATE", "TIME", "SPIN",
                                "EDIT", "DIR", "MASK", "QUERY", "CUSTOM", "edit", "BOGUS"};

// Joins n drawn words with single spaces; n = 0 gives an empty string.
std::string Words(Rng& rng, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += kWords[rng.Below(std::size(kWords))];
  }
  return s;
}

// Draws a class, an href p0..p7 (upper-cased one time in six), and a value that suits the class
// about half the time and is invalid for it otherwise.
std::string Parameter(Rng& rng) {
  const std::string cls = kClasses[rng.Below(std::size(kClasses))];
  std::string href = "p" + std::to_string(rng.Below(8));
  if (rng.Below(6) == 0) href = "P" + href.substr(1);  // the same parameter in another case
  std::string a = "<a href=\"" + href + "\"";
  if (!cls.empty()) a += " class=\"" + cls + "\"";
  std::string value = Words(rng, 1);
  if (cls == "TOGGLE") {
    a += rng.Below(4) ? " props=\"on|off\"" : " props=\"only\"";
    value = rng.Below(2) ? "on" : "off";
  } else if (cls == "MENU" || cls == "LIST") {
    a += rng.Below(5) ? " props=\"red|green|a&amp;b|Blue\"" : " props=\"\"";
    value = rng.Below(2) ? "green" : "none";
  } else if (cls == "DATE") {
    value = rng.Below(2) ? "02/03/04" : "no date";
  } else if (cls == "TIME") {
    value = rng.Below(2) ? "10:20:30" : "late";
  } else if (cls == "SPIN") {
    value = rng.Below(2) ? "12" : "twelve";
  } else if (cls == "DIR") {
    value = rng.Below(2) ? "/tmp" : "/no/such/folder";
  } else if (cls == "MASK") {
    a += " props=\"000-000;1;_\"";
    value = rng.Below(2) ? "123-456" : "12";
  } else if (cls == "CUSTOM") {
    a += " props=\"x|y\"";
  }
  // One parameter in three carries a hint.
  if (rng.Below(3) == 0) a += " hint=\"Hint " + Words(rng, 2) + "\"";
  a += ">";
  // Two of the six cases give the plain value; the others put a tag inside the value, make it the
  // empty ?, or make it wrap.
  switch (rng.Below(6)) {
    case 0: a += "<b>" + value + "</b>"; break;          // a tag inside the value
    case 1: a += "?"; break;                               // the empty parameter
    case 2: a += value + " " + Words(rng, 2); break;      // a value that wraps
    default: a += value; break;
  }
  return a + "</a>";
}

// Below depth 3 there are twelve choices, of which five nest further; at depth 3 only plain words
// are possible, so nesting stops there.
std::string Piece(Rng& rng, int depth) {
  switch (rng.Below(depth > 2 ? 4 : 12)) {
    case 0:
    case 1:
    case 2:
    case 3: return Words(rng, 1 + static_cast<int>(rng.Below(5)));
    case 4: return "<b>" + Piece(rng, depth + 1) + "</b>";
    case 5: return "<i><u>" + Piece(rng, depth + 1) + "</u></i>";
    case 6: return "<font color=\"#C00000\" size=\"" + std::to_string(1 + rng.Below(5)) + "\">" + Piece(rng, depth + 1) +
                   "</font>";
    case 7: return "<br>";
    case 8: {
      static const char* const pictures[] = {"<img src=\"file:///no/such/picture.png\">",
                                             "<img src=\"RES://NOSUCH\" width=\"20\" height=\"20\">",
                                             "<img src=\"IDX:3\">", "<img src=\"http://example.invalid/p.gif\">"};
      return pictures[rng.Below(std::size(pictures))];
    }
    case 9: {
      // Widget ids come from c0..c2, so several widgets in one item can share an id.
      const std::string id = "c" + std::to_string(rng.Below(3));
      static const char* const widgets[] = {"check", "radio", "edit", "combo", "button"};
      const std::string type = widgets[rng.Below(std::size(widgets))];
      std::string w = "<control type=\"" + type + "\" id=\"" + id + "\" value=\"";
      w += (type == "check" || type == "radio") ? (rng.Below(2) ? "TRUE" : "FALSE") : "v";
      return w + "\" width=\"40\">";
    }
    case 10: return "<p align=\"" + std::string(rng.Below(2) ? "right" : "center") + "\">" + Piece(rng, depth + 1) +
                    "</p>";
    default: return "<ul><li>" + Piece(rng, depth + 1) + "</ul>";
  }
}

}  // namespace

// Loops while pieces remain or parameters are still owed, choosing a parameter with even odds
// while any are owed; the break after i = 12 caps the result at 14 parts, so fewer parameters than
// asked for are possible.
std::string Markup(Rng& rng, int parameters) {
  std::string s;
  int left = parameters;
  const int pieces = 1 + static_cast<int>(rng.Below(4));
  for (int i = 0; i < pieces || left > 0; ++i) {
    if (!s.empty()) s += ' ';
    if (left > 0 && rng.Below(2) == 0) {
      s += Parameter(rng);
      --left;
    } else {
      s += Piece(rng, 0);
    }
    if (i > 12) break;
  }
  return s;
}

// ---------------------------------------------------------------------------
// Shrinking

std::vector<Step> Shrink(std::vector<Step> steps, const std::function<bool(const std::vector<Step>&)>& failing,
                         const std::function<void(const std::vector<Step>&)>& progress) {
  // Drops chunks, halving their size down to single steps, and starts over
  // while any drop keeps the failure.
  size_t chunk = std::max<size_t>(1, steps.size() / 2);
  while (true) {
    bool dropped = false;
    // After a successful drop, at stays where it is, because the following steps have moved into
    // that place.
    for (size_t at = 0; at < steps.size();) {
      std::vector<Step> fewer;
      fewer.reserve(steps.size());
      fewer.insert(fewer.end(), steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at));
      const size_t end = std::min(steps.size(), at + chunk);
      fewer.insert(fewer.end(), steps.begin() + static_cast<std::ptrdiff_t>(end), steps.end());
      // An empty list is never tried, so at least one step always remains.
      if (!fewer.empty() && failing(fewer)) {
        steps = std::move(fewer);
        dropped = true;
        if (progress) progress(steps);
      } else {
        at += chunk;
      }
    }
    // Shrinking ends only after a full pass with single-step chunks drops nothing; a pass that
    // dropped something repeats with the same chunk size.
    if (chunk == 1 && !dropped) break;
    if (!dropped) chunk = std::max<size_t>(1, chunk / 2);
  }
  return steps;
}

}  // namespace randomized
