// Writes the seed corpus of the picture fuzz target into the current folder:
// small valid and truncated PNG, BMP, JPEG, ICO and GIF files.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QFile>
#include "tests/GifMaker.h"
void put(const QString& name, const QByteArray& b) { QFile f(name); f.open(QIODevice::WriteOnly); f.write(b); }
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QImage img(6, 5, QImage::Format_RGB32); img.fill(Qt::red);
  for (const char* fmt : {"PNG", "BMP", "JPG", "ICO"}) {
    QByteArray b; QBuffer buf(&b); buf.open(QIODevice::WriteOnly); img.save(&buf, fmt);
    put(QString("seed_") + fmt, b);
    put(QString("seed_trunc_") + fmt, b.left(b.size() / 2));
  }
  std::string g = MakeGif(20, 16, {{0, 0, 20, 16, 10, 1}, {3, 4, 5, 6, 20, 2}, {10, 2, 4, 4, 30, 3}});
  put("seed_gif3", QByteArray(g.data(), g.size()));
  put("seed_trunc_gif3", QByteArray(g.data(), g.size() - 20));
  put("seed_trunc_gif_desc", QByteArray(g.data(), 50));
  std::string p = MakeGif(8, 8, {{0, 0, 8, 8, 10, 1}, {0, 0, 8, 8, 10, 2}}, false);
  put("seed_gif_plain", QByteArray(p.data(), p.size()));
}
