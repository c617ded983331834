// Shared by the benchmarks: timing rounds, the reference markup and the
// drawing floor (the markup's words shaped once and drawn at their places).
#pragma once

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QPainter>
#include <QStaticText>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Milliseconds since t0.
inline double Ms(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The median of v.
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Bytes of heap in use now.
inline long HeapInUse() { return static_cast<long>(mallinfo2().uordblks); }

// Lets posted events (layouts, repaints) run.
inline void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A key pressed and released on w.
inline void SendKey(QWidget* w, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// The mouse moved to p of viewport.
inline void SendMove(QWidget* viewport, QPoint p) {
  QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                Qt::NoModifier);
  QApplication::sendEvent(viewport, &e);
}

// Microseconds per call of f, the median over rounds of n calls each.
struct Timer {
  std::vector<double> samples;
  void Run(int n, const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / n);
  }
  double Us() const {
    std::vector<double> v = samples;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};

inline std::string LoadMarkup(const char* path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// The text runs of a markup as the engine cuts them (after a blank, before a
// tag), shaped once and laid out greedily in a width.
class Floor {
 public:
  Floor(const std::string& markup, const QFont& font, int width) : m_font(font) {
    const QFontMetrics fm(font);
    int x = 0, y = 0;
    std::vector<QString> runs;
    std::string run;
    for (size_t i = 0; i < markup.size(); ++i) {
      const char c = markup[i];
      if (c == '<') {
        if (!run.empty()) runs.push_back(QString::fromStdString(run));
        run.clear();
        const size_t gt = markup.find('>', i);
        if (gt == std::string::npos) break;
        i = gt;
        continue;
      }
      if (c == '\n' || c == '\r') continue;
      run += c;
      if (c == ' ') {
        runs.push_back(QString::fromStdString(run));
        run.clear();
      }
    }
    if (!run.empty()) runs.push_back(QString::fromStdString(run));
    for (const QString& w : runs) {
      if (w.trimmed().isEmpty()) continue;
      QStaticText st(w);
      st.setTextFormat(Qt::PlainText);
      st.prepare(QTransform(), font);
      const int advance = fm.horizontalAdvance(w);
      if (x + advance > width) {
        x = 0;
        y += fm.height();
      }
      m_words.push_back(st);
      m_positions.emplace_back(x, y);
      x += advance;
    }
  }
  void Draw(QPainter* p) const {
    p->setFont(m_font);
    for (size_t i = 0; i < m_words.size(); ++i) p->drawStaticText(m_positions[i], m_words[i]);
  }
  size_t Runs() const { return m_words.size(); }

 private:
  QFont m_font;
  std::vector<QStaticText> m_words;
  std::vector<QPointF> m_positions;
};

}  // namespace bench
