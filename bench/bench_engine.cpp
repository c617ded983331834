// Speed of the markup engine against the peers a Qt developer would use,
// measured interleaved in one run. Prints times and ratios:
//   (a) the engine (THTMLLayout) drawing the reference markup into a 600 x 800 bitmap
//   (b) QTextDocument: setHtml + layout + drawContents on every call
//   (c) QTextDocument kept, only drawn
//   (d) floor: the text runs shaped once (QStaticText) and drawn at their positions
//   hit: the engine hit-testing the same markup
//   scaling: measuring a 100 KB markup against a 10 KB one
//   fonts: measuring 100 KB of text in 300 distinct font sizes against the
//          same text in 200 (the font cache starts with room for 256 fonts),
//          in paragraphs of one size each and with words in sizes scattered
#include <QApplication>
#include <QTextDocument>
#include <cstdio>

#include "BenchSupport.h"
#include "markup/ParHTML.h"

namespace {

// One engine call as a control makes it: the layout built from the markup,
// then drawn, measured or hit-tested once.
struct EngineCall {
  EngineCall(TCanvas* c, TRect b) : canvas(c), bounds(b) {
    args.FocusIndex = 0;
    args.HoverIndex = 2;
    args.HoverFontColor = clRed;
  }
  TCanvas* canvas;
  TRect bounds;
  THTMLDrawArgs args;
  bool operator()(const std::string& m, bool hitOnly, bool measure, int x, int y) const {
    const THTMLLayout layout(canvas, m, bounds, args);
    const TPoint point(x, y);
    return (measure ? layout.Measure(point) : hitOnly ? layout.HitTest(point) : layout.Draw(point)).Hit;
  }
};

// About 100 KB of running text in `sizes` distinct font sizes between 8 and
// 307 points: in paragraphs of 40 words, each in the next size in turn, or
// with every eighth word in a size picked at random from the base font's text.
std::string ManySizes(int sizes, bool paragraphs) {
  static const char* const words[] = {"markup", "parameter", "value", "label", "anchor", "picture", "line",
                                      "width",  "font",      "edit",  "list",  "tree",   "node",    "paint"};
  auto size = [&](int k) { return std::to_string(8 + k * 299 / (sizes - 1)); };
  unsigned random = 12345;
  std::string m;
  for (int i = 0; m.size() < 100 * 1024; ++i) {
    const std::string word = words[(i * 5) % 14];
    if (paragraphs) {
      if (i % 40 == 0) m += "</FONT><FONT size=\"" + size((i / 40) % sizes) + "\">";
      m += word + " ";
    } else if (i % 8 == 7) {
      random = random * 1103515245u + 12345u;
      m += "<FONT size=\"" + size(static_cast<int>((random >> 8) % static_cast<unsigned>(sizes))) + "\">" + word +
           "</FONT> ";
    } else {
      m += word + " ";
    }
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // QTextDocument does not know our colour names ("clRed") and says so on every
  // parse; the peer simply draws those runs in the default colour.
  static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("Unknown color name"))) previous(type, context, message);
  });
  const char* path = argc > 1 ? argv[1] : PARAM_REFERENCE_MARKUP;
  const std::string markup = bench::LoadMarkup(path);
  if (markup.empty()) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return 1;
  }
  const QString html = QString::fromStdString(markup);

  TBitmap bitmap(600, 800);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Font()->SetName("DejaVu Sans");
  canvas->Font()->SetSize(10);
  canvas->Font()->SetColor(clBlack);
  canvas->Brush()->SetColor(clWhite);
  EngineCall call{canvas, TRect(0, 0, 600, 800)};
  QPainter* painter = canvas->Painter();
  const QFont font("DejaVu Sans", 10);

  // Peers.
  QTextDocument kept;
  kept.setDefaultFont(font);
  kept.setTextWidth(600);
  kept.setHtml(html);
  // The floor: the same text runs, shaped once.
  const bench::Floor floor(markup, font, 600);
  // Scaling inputs: the reference markup repeated to about 10 KB, and ten times that.
  std::string small, large;
  while (small.size() < 10 * 1024) small += markup;
  for (int i = 0; i < 10; ++i) large += small;
  EngineCall tall{canvas, TRect(0, 0, 600, 1 << 28)};
  const std::string para200 = ManySizes(200, true), para300 = ManySizes(300, true);
  const std::string scatter200 = ManySizes(200, false), scatter300 = ManySizes(300, false);

  bench::Timer a, b, c, d, hit, s10, s100, p200, p300, w200, w300;
  const int rounds = 15;
  for (int r = 0; r < rounds; ++r) {
    a.Run(40, [&] { call(markup, false, false, 300, 40); });
    b.Run(10, [&] {
      QTextDocument doc;
      doc.setDefaultFont(font);
      doc.setTextWidth(600);
      doc.setHtml(html);
      doc.drawContents(painter);
    });
    c.Run(40, [&] { kept.drawContents(painter); });
    d.Run(40, [&] { floor.Draw(painter); });
    hit.Run(40, [&] { call(markup, true, false, 300, 40); });
    // Scaling is about the steady cost per byte: each size is warmed up once first.
    tall(small, false, true, 0, 0);
    s10.Run(30, [&] { tall(small, false, true, 0, 0); });
    tall(large, false, true, 0, 0);
    s100.Run(3, [&] { tall(large, false, true, 0, 0); });
    // The font sets share sizes: each input is warmed up once first, like the scaling inputs.
    for (const auto& run : {std::pair{&p200, &para200}, {&p300, &para300}, {&w200, &scatter200},
                            {&w300, &scatter300}}) {
      const std::string& input = *run.second;
      tall(input, false, true, 0, 0);
      run.first->Run(2, [&] { tall(input, false, true, 0, 0); });
    }
  }
  std::printf("runs in the floor: %zu\n", floor.Runs());
  std::printf("(a) engine draw                 %8.1f us\n", a.Us());
  std::printf("(b) QTextDocument parse+draw    %8.1f us\n", b.Us());
  std::printf("(c) QTextDocument draw only     %8.1f us\n", c.Us());
  std::printf("(d) QStaticText floor           %8.1f us\n", d.Us());
  std::printf("    engine hit test             %8.1f us\n", hit.Us());
  std::printf("    measure %zu / %zu bytes  %8.1f / %.1f us\n", small.size(), large.size(), s10.Us(), s100.Us());
  std::printf("    measure %zu bytes, paragraphs in 200 / 300 sizes  %8.1f / %.1f us\n", para300.size(),
              p200.Us(), p300.Us());
  std::printf("    measure %zu bytes, words in 200 / 300 sizes       %8.1f / %.1f us\n", scatter300.size(),
              w200.Us(), w300.Us());
  std::printf("ratio (b)/(a) = %.2f  (goal >= 2)\n", b.Us() / a.Us());
  std::printf("ratio (a)/(d) = %.2f  (goal <= 2)\n", a.Us() / d.Us());
  std::printf("ratio hit/(a) = %.2f  (goal <= 0.5)\n", hit.Us() / a.Us());
  std::printf("ratio 100KB/10KB = %.2f  (goal <= 12; 10 is linear)\n", s100.Us() / s10.Us());
  std::printf("ratio 300/200 sizes, paragraphs = %.2f  (goal <= 1.5)\n", p300.Us() / p200.Us());
  std::printf("ratio 300/200 sizes, words = %.2f  (goal <= 1.5)\n", w300.Us() / w200.Us());
  return 0;
}
