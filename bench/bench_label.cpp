// Mouse moves over a label showing the reference markup: every move
// hit-tests the whole markup. Prints moves per second and the cost of a move
// against a paint of the label and against the drawing floor, measured in one run.
#include <QApplication>
#include <QMouseEvent>
#include <cstdio>

#include "BenchSupport.h"
#include "controls/ParamLabel.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string markup = bench::LoadMarkup(argc > 1 ? argv[1] : PARAM_REFERENCE_MARKUP);
  if (markup.empty()) return 1;

  TParamLabel label;
  label.SetHTML(markup);
  label.Font()->SetName("DejaVu Sans");
  label.Font()->SetSize(10);
  label.resize(600, 800);
  label.show();
  QCoreApplication::processEvents();

  QImage target(600, 800, QImage::Format_RGB32);
  QPainter painter(&target);
  const QFont font("DejaVu Sans", 10);
  const bench::Floor floor(label.GetDisplText(), font, 600);

  // Points along a diagonal sweep, over text, parameters and blank space.
  std::vector<QPointF> points;
  for (int i = 0; i < 64; ++i) points.emplace_back(5 + (i * 37) % 590, 3 + (i * 53) % 400);
  size_t next = 0;
  auto move = [&] {
    const QPointF p = points[next++ % points.size()];
    QMouseEvent e(QEvent::MouseMove, p, label.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &e);
  };

  bench::Timer moves, draws, floors;
  for (int r = 0; r < 15; ++r) {
    moves.Run(64, move);
    draws.Run(10, [&] { label.render(&painter); });
    floors.Run(40, [&] { floor.Draw(&painter); });
  }
  std::printf("label mouse move (hit test)     %8.1f us  = %.0f moves per second\n", moves.Us(), 1e6 / moves.Us());
  std::printf("label paint                     %8.1f us\n", draws.Us());
  std::printf("drawing floor (QStaticText)     %8.1f us\n", floors.Us());
  std::printf("ratio move/paint = %.2f  (goal <= 1)\n", moves.Us() / draws.Us());
  std::printf("ratio move/floor = %.2f\n", moves.Us() / floors.Us());

  // Finding the last of many parameters (its index and its rectangle, as the
  // keyboard and the editors do) against one measure of the same markup (the
  // whole layout): both are one pass over it, so the ratio stays near 1
  // however many there are.
  for (int n : {1000, 10000, 100000}) {
    std::string many;
    for (int i = 0; i < n; ++i)
      many += "w <a href=\"p" + std::to_string(i) + "\" class=\"EDIT\">" + std::to_string(i) + "</a> ";
    TParamLabel big;
    big.SetHTML(many);
    big.Font()->SetName("DejaVu Sans");
    big.Font()->SetSize(10);
    big.resize(600, 800);
    const std::string last = "p" + std::to_string(n - 1);
    bench::Timer lookups, measures;
    for (int r = 0; r < 3; ++r) {
      lookups.Run(1, [&] { (void)big.GetParamRect(last); });
      measures.Run(1, [&] { (void)big.heightForWidth(600); });
    }
    std::printf("%6d parameters: last one's rect %9.1f us, measure %9.1f us, ratio %.2f\n", n, lookups.Us(),
                measures.Us(), lookups.Us() / measures.Us());
  }
  return 0;
}
