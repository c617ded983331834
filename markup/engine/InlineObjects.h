// Objects that stand in a line like a word: pictures, shell icons, embedded
// widgets and list bullets. Each knows its size and how to draw itself at the
// pen; the line layout places them all the same way (Engine::PlaceInline).
#pragma once

#include <string>

#include "markup/ControlTag.h"
#include "markup/engine/Engine.h"

namespace markup {

class InlineObject {
 public:
  virtual ~InlineObject() = default;
  TSize Size() const { return m_size; }
  // Whether it moves to the next line when it does not fit in this one.
  bool Wraps() const { return m_wraps; }
  // Whether it stands in the text as a character (a bullet stands before the text).
  bool InText() const { return m_inText; }
  // The number of a picture (from 1); 0 for anything else.
  virtual int Picture() const { return 0; }
  // Draws it with its left edge at the pen, in the line r.
  virtual void Draw(Engine& e, const TRect& r) const = 0;
  // The point lies on it (before it is placed: the line's width is its left).
  virtual void OnPoint(Engine&, const TRect&) const {}

 protected:
  TSize m_size{};
  bool m_wraps = true;
  bool m_inText = true;
};

// An <IMG>: the base of the three picture sources. The point on a picture
// inside an anchor hits that anchor and makes the picture the hovered one.
class PictureObject : public InlineObject {
 public:
  explicit PictureObject(int counter) : m_counter(counter) {}
  void OnPoint(Engine& e, const TRect& r) const override;
  int Picture() const override { return m_counter; }

 private:
  int m_counter;
};

// "IDX:n": image n of the call's image list.
class ImageListPicture final : public PictureObject {
 public:
  ImageListPicture(const Engine& e, int counter, int index);
  void Draw(Engine& e, const TRect& r) const override;

 private:
  int m_index;
};

// "SSYS:" / "LSYS:": the shell's small or large icon for a path, a file type or an icon number.
class ShellIconPicture final : public PictureObject {
 public:
  ShellIconPicture(const Engine& e, int counter, bool large, std::string reference);
  void Draw(Engine& e, const TRect& r) const override;

 private:
  bool m_large;
  std::string m_reference;
};

// A picture of the container (by name) or of the cache (by URL), at its own
// size or stretched to the tag's width and height.
class StoredPicture final : public PictureObject {
 public:
  StoredPicture(const Engine& e, int counter, THTMLPicture* pic, int width, int height);
  void Draw(Engine& e, const TRect& r) const override;

 private:
  THTMLPicture* m_pic;
  int m_width, m_height;
};

// A <CONTROL>: edit, combo box, check box, radio button, button or tool button.
class WidgetObject final : public InlineObject {
 public:
  WidgetObject(const Engine& e, TControlTag tag);
  void Draw(Engine& e, const TRect& r) const override;
  void OnPoint(Engine& e, const TRect& r) const override;

 private:
  TControlTag m_tag;
};

// The bullet of an <LI>: takes the list level's indent and draws its mark 12
// pixels before where the item's text starts (right of it in a paragraph
// that runs right to left). It never moves to the next line.
class BulletObject final : public InlineObject {
 public:
  explicit BulletObject(int level);
  void Draw(Engine& e, const TRect& r) const override;

 private:
  int m_level;
};

}  // namespace markup
