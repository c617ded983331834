// The user documentation in docs/ stays true to the library:
//   - every ```markup example renders, with tools/htmlrender and the options
//     of its info string, exactly as the picture that follows it;
//   - every tag the engine acts on has its section in the markup reference,
//     and no section describes a tag the engine does not know;
//   - every ```cpp file=PATH block is the example program the build compiles;
//   - every picture a page shows exists, and no picture is left unused.
// tools/docs.sh renders the pictures and copies the programs again.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "markup/ParHTML.h"

namespace {

namespace fs = std::filesystem;

// Both roots are compile-time definitions; every page, picture and program path below is joined to
// one of them.
const fs::path kDocs = PARAM_DOCS_DIR;
const fs::path kSource = PARAM_SOURCE_DIR;

// Reads the whole file unchanged in binary mode, so '\r' characters stay in the text; a file that
// cannot be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits on '\n' only: a final newline adds no empty last line, and a '\r' stays at the end of its
// line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) out.push_back(line);
  return out;
}

// One ```markup block, with the options of its info string already turned into command-line
// arguments.
struct Example {
  std::string where;  // page:line
  std::string id;
  std::string markup;
  QStringList args;  // htmlrender's options
  std::string image;  // the link that follows the block, relative to docs/
};

struct Program {
  std::string where;
  std::string path;
  std::string text;
};

struct Page {
  std::string name;
  std::string text;
  std::vector<Example> examples;
  std::vector<Program> programs;
  std::vector<std::string> images;  // every picture linked
  std::vector<std::string> errors;
};

// Matches a Markdown image ![alt](target) and captures the target; a target holding a space or ')'
// is not matched at all.
const QRegularExpression kImageLink(R"(!\[[^\]]*\]\(([^)\s]+)\))");

// Walks the page line by line, collecting picture links outside code blocks; for each markup or
// program fence it gathers the lines up to the closing fence, records the block and jumps past it,
// so links inside blocks are never collected.
Page Parse(const fs::path& file) {
  Page page;
  page.name = file.filename().string();
  page.text = ReadFile(file);
  const std::vector<std::string> lines = Lines(page.text);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The block's position is the 1-based line of its opening fence.
    const std::string where = page.name + ":" + std::to_string(i + 1);
    for (const auto& m : kImageLink.globalMatch(QString::fromStdString(lines[i])))
      page.images.push_back(m.captured(1).toStdString());
    // Prefix tests; "```markup " needs the trailing space, so a bare ```markup fence is treated as
    // ordinary text and its body is scanned like prose.
    const bool markup = lines[i].rfind("```markup ", 0) == 0;
    const bool program = lines[i].rfind("```cpp file=", 0) == 0;
    if (!markup && !program) continue;
    std::vector<std::string> body;
    size_t j = i + 1;
    while (j < lines.size() && lines[j] != "```") body.push_back(lines[j++]);
    // An unclosed block ends the page's parsing: no later line is scanned.
    if (j == lines.size()) {
      page.errors.push_back(where + ": block without its closing fence");
      break;
    }
    std::string text;
    // Body lines are joined without a trailing newline, which is why the program comparison trims
    // the file's trailing newlines.
    for (size_t k = 0; k < body.size(); ++k) text += (k ? "\n" : "") + body[k];
    if (program) {
      // 12 is the length of "```cpp file=", so the rest of the line is the program's path.
      page.programs.push_back({where, lines[i].substr(12), text});
      // The loop's ++i then resumes on the line after the closing fence.
      i = j;
      continue;
    }
    Example ex{where, {}, text, {}, {}};
    // Options are separated by whitespace; "id=intro width=300 nowrap" gives id intro and the
    // arguments --width 300 --nowrap, in the order written.
    std::stringstream info(lines[i].substr(10));
    for (std::string opt; info >> opt;) {
      const size_t eq = opt.find('=');
      // Without '=', eq is npos, so the key is the whole option and the value is empty; "width"
      // alone passes "--width" with an empty argument.
      const std::string key = opt.substr(0, eq), value = eq == std::string::npos ? "" : opt.substr(eq + 1);
      if (key == "id") ex.id = value;
      else if (key == "width" || key == "focus" || key == "hover")
        ex.args << QString::fromStdString("--" + key) << QString::fromStdString(value);
      else if (key == "images")
        ex.args << "--images" << QString::fromStdString((kDocs / value).string());
      else if (key == "nowrap" || key == "classic")
        ex.args << QString::fromStdString("--" + key);
      else
        page.errors.push_back(where + ": unknown option " + opt);
    }
    if (ex.id.empty()) page.errors.push_back(where + ": an example without id");
    // The picture link comes right after the block.
    size_t k = j + 1;
    while (k < lines.size() && lines[k].empty()) ++k;
    // Only the first non-blank line after the fence is tried; at the end of the page the default
    // match has no match and the example is reported.
    const auto m = k < lines.size() ? kImageLink.match(QString::fromStdString(lines[k])) : QRegularExpressionMatch();
    if (m.hasMatch())
      ex.image = m.captured(1).toStdString();
    else
      page.errors.push_back(where + ": no picture follows the example");
    // The picture is named after the id, so id intro must show images/intro.png.
    if (!ex.image.empty() && ex.image != "images/" + ex.id + ".png")
      page.errors.push_back(where + ": the picture of " + ex.id + " must be images/" + ex.id + ".png");
    page.examples.push_back(ex);
    i = j;
  }
  return page;
}

// Only the .md files directly in docs/ are read, sorted so that error order and the first holder
// of an id are the same on every run.
std::vector<Page> Pages() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kDocs))
    if (e.path().extension() == ".md") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<Page> pages;
  for (const fs::path& f : files) pages.push_back(Parse(f));
  return pages;
}

// Pixels that differ between two pictures (all of them when the sizes differ).
struct Difference {
  int pixels = 0;
  QPoint first{-1, -1};
};
// Differing sizes count the larger area, e.g. 100x50 against 100x40 gives 5000, and leave first at
// (-1,-1); equal sizes are converted to ARGB32 so a stored format alone never counts, while alpha
// does.
Difference Compare(const QImage& a, const QImage& b) {
  Difference d;
  if (a.size() != b.size()) {
    d.pixels = std::max(a.width() * a.height(), b.width() * b.height());
    return d;
  }
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col)
      if (x.pixel(col, row) != y.pixel(col, row)) {
        if (d.pixels++ == 0) d.first = QPoint(col, row);
      }
  return d;
}

}  // namespace

// Ids must be unique across all pages because each names its picture and temporary files; emplace
// keeps the first place, which the duplicate's failure reports.
TEST(Docs, PagesParse) {
  const std::vector<Page> pages = Pages();
  ASSERT_FALSE(pages.empty()) << kDocs;
  std::map<std::string, std::string> ids;
  for (const Page& page : pages) {
    for (const std::string& e : page.errors) ADD_FAILURE() << e;
    for (const Example& ex : page.examples) {
      const auto [it, fresh] = ids.emplace(ex.id, ex.where);
      EXPECT_TRUE(fresh) << ex.where << ": the id " << ex.id << " is taken by " << it->second;
    }
  }
}

// Renders each example again, as tools/docs.sh did, and compares pixel for
// pixel: the engine draws the same markup identically from run to run.
TEST(Docs, EveryExampleLooksAsItsPicture) {
  // An empty definition means the renderer was not built, and the test is skipped rather than
  // failed.
  const std::string render = PARAM_HTMLRENDER;
  if (render.empty() || !fs::exists(render)) GTEST_SKIP() << "built without tools/htmlrender";
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  int checked = 0;
  for (const Page& page : Pages())
    for (const Example& ex : page.examples) {
      SCOPED_TRACE(ex.where + " " + ex.id);
      const fs::path picture = kDocs / ex.image;
      if (ex.image.empty() || !fs::exists(picture)) {
        ADD_FAILURE() << ex.image << " is missing: run tools/docs.sh";
        continue;
      }
      // Temporary files are named by id, so two examples sharing an id would overwrite each other.
      const QString in = tmp.filePath(QString::fromStdString(ex.id + ".markup"));
      const QString out = tmp.filePath(QString::fromStdString(ex.id + ".png"));
      {
        // The inner scope closes the file, flushing the markup before htmlrender reads it.
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ex.markup.data(), static_cast<qint64>(ex.markup.size()));
      }
      QProcess p;
      p.setWorkingDirectory(QString::fromStdString(kSource.string()));
      p.start(QString::fromStdString(render), QStringList(ex.args) << "--file" << in << "--out" << out);
      // A renderer still running after 60 seconds fails, and the assertion ends the whole test
      // there.
      ASSERT_TRUE(p.waitForFinished(60000)) << "htmlrender did not finish";
      ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
      // A picture that fails to load is null with size 0x0, so Compare then reports the rendered
      // picture's whole area.
      const QImage expected(QString::fromStdString(picture.string())), rendered(out);
      ASSERT_FALSE(rendered.isNull());
      const Difference d = Compare(expected, rendered);
      EXPECT_EQ(d.pixels, 0) << ex.image << " no longer matches its markup: " << expected.width() << "x"
                             << expected.height() << " on the page, " << rendered.width() << "x" << rendered.height()
                             << " rendered, first difference at " << d.first.x() << "," << d.first.y()
                             << "; run tools/docs.sh";
      ++checked;
    }
  EXPECT_GT(checked, 0);
}

// The engine's list of tags against the sections "### `<NAME>` ..." of the reference.
TEST(Docs, TheReferenceHasASectionForEveryTagTheEngineKnows) {
  const std::string reference = ReadFile(kDocs / "markup.md");
  std::set<std::string> sections;
  // Captures upper-case names and '#', e.g. `<EDIT ...>` gives EDIT and `<#...>` gives #; only
  // "### " headings are searched.
  const QRegularExpression tag("`<([A-Z#]+)[^`]*>`");
  for (const std::string& line : Lines(reference)) {
    if (line.rfind("### ", 0) != 0) continue;
    for (const auto& m : tag.globalMatch(QString::fromStdString(line))) sections.insert(m.captured(1).toStdString());
  }
  const std::vector<std::string> known = MarkupTagNames();
  for (const std::string& name : known)
    EXPECT_TRUE(sections.count(name)) << "docs/markup.md has no section \"### `<" << name << ">`\"";
  for (const std::string& name : sections) {
    // "#" is the <#...> rule, not a tag in the engine's list, so it is only required to exist,
    // checked below.
    if (name == "#") continue;
    EXPECT_NE(std::find(known.begin(), known.end(), name), known.end())
        << "docs/markup.md describes <" << name << ">, which the engine does not act on";
  }
  EXPECT_TRUE(sections.count("#")) << "the <#...> rule";
}

TEST(Docs, GuideProgramsAreTheExamplesTheBuildCompiles) {
  const std::string cmake = ReadFile(kSource / "examples" / "CMakeLists.txt");
  int programs = 0;
  for (const Page& page : Pages())
    for (const Program& prog : page.programs) {
      SCOPED_TRACE(prog.where);
      ++programs;
      const fs::path file = kSource / prog.path;
      ASSERT_TRUE(fs::exists(file)) << prog.path;
      std::string text = ReadFile(file);
      while (!text.empty() && text.back() == '\n') text.pop_back();
      EXPECT_EQ(prog.text, text) << prog.path << " changed: run tools/docs.sh";
      // Only checks that the file's stem appears somewhere in the examples' CMake file, e.g.
      // examples/hello.cpp needs "hello".
      EXPECT_NE(cmake.find(file.stem().string()), std::string::npos) << prog.path << " is not built";
    }
  EXPECT_GT(programs, 0);
}

// Gallery screenshots depend on the whole widget style, so only their presence is checked.
TEST(Docs, EveryPictureShownExistsAndEveryPictureIsShown) {
  // Canonical paths make "images/a.png" and "./images/a.png" count as the same picture.
  std::set<std::string> shown;
  for (const Page& page : Pages())
    for (const std::string& image : page.images) {
      const fs::path p = kDocs / image;
      EXPECT_FALSE(QImage(QString::fromStdString(p.string())).isNull())
          << page.name << " shows " << image << ", which is missing or no picture";
      shown.insert(fs::weakly_canonical(p).string());
    }
  // Every entry of docs/images, whatever its kind, must be linked by some page.
  for (const auto& e : fs::directory_iterator(kDocs / "images"))
    EXPECT_TRUE(shown.count(fs::weakly_canonical(e.path()).string()))
        << e.path().filename() << " is shown by no page: run tools/docs.sh";
}
