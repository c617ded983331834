/// @file
/// The Qt properties every markup control shares (parameter, hover and shadow
/// colours, line spacing, hints) and those of the controls with a selection:
/// accessors in Qt's naming that Qt Designer, .ui forms and
/// QObject::setProperty reach, mapped onto the control's own properties. Each
/// control declares the Q_PROPERTY lines; the accessors are written once here.
#pragma once

#include <QColor>

#include "platform/Types.h"

/// A Qt colour as a TColor: invalid or fully transparent stands for clNone, as
/// ToQColor gives clNone back.
inline TColor ParamColorFromQt(const QColor& c) { return !c.isValid() || c.alpha() == 0 ? clNone : paramcontrols::FromQColor(c); }

/// The look every markup control shows as Qt properties; Control is the control
/// class deriving from it.
template <class Control>
class TParamLookProperties {
 public:
  /// ParamColor as a QColor (transparent for none).
  QColor paramColor() const { return paramcontrols::ToQColor(Self().ParamColor()); }
  /// Sets ParamColor; an invalid or fully transparent colour means none.
  void setParamColor(const QColor& c) { Self().SetParamColor(ParamColorFromQt(c)); }
  /// Whether the parameter under the mouse is highlighted (Hover).
  bool hover() const { return Self().Hover(); }
  /// Turns the hover highlight on or off.
  void setHover(bool v) { Self().SetHover(v); }
  /// HoverColor as a QColor (transparent for none).
  QColor hoverColor() const { return paramcontrols::ToQColor(Self().HoverColor()); }
  /// Sets HoverColor; an invalid or fully transparent colour means none.
  void setHoverColor(const QColor& c) { Self().SetHoverColor(ParamColorFromQt(c)); }
  /// HoverFontColor as a QColor (transparent for none).
  QColor hoverFontColor() const { return paramcontrols::ToQColor(Self().HoverFontColor()); }
  /// Sets HoverFontColor; an invalid or fully transparent colour means none.
  void setHoverFontColor(const QColor& c) { Self().SetHoverFontColor(ParamColorFromQt(c)); }
  /// ShadowColor as a QColor (transparent for none).
  QColor shadowColor() const { return paramcontrols::ToQColor(Self().ShadowColor()); }
  /// Sets ShadowColor; an invalid or fully transparent colour means none.
  void setShadowColor(const QColor& c) { Self().SetShadowColor(ParamColorFromQt(c)); }
  /// The shadow's offset in pixels (ShadowOffset).
  int shadowOffset() const { return Self().ShadowOffset(); }
  /// Sets the shadow's offset and repaints.
  void setShadowOffset(int v) { Self().SetShadowOffset(v); }
  /// Extra pixels between lines (LineSpacing).
  int lineSpacing() const { return Self().LineSpacing(); }
  /// Sets the extra pixels between lines and repaints.
  void setLineSpacing(int v) { Self().SetLineSpacing(v); }
  /// Whether a parameter's hint shows as its tooltip (ParamHint).
  bool paramHint() const { return Self().ParamHint(); }
  /// Turns parameter tooltips on or off; on also turns ShowHint on.
  void setParamHint(bool v) { Self().SetParamHint(v); }

 private:
  const Control& Self() const { return static_cast<const Control&>(*this); }
  Control& Self() { return static_cast<Control&>(*this); }
};

/// The selection's look of the list and tree controls as Qt properties.
template <class Control>
class TParamSelectionProperties {
 public:
  /// Whether the selected row is drawn in the selection colours (ShowSelection).
  bool showSelection() const { return Self().ShowSelection(); }
  /// Turns the selection colours on or off.
  void setShowSelection(bool v) { Self().SetShowSelection(v); }
  /// SelectionColor as a QColor (transparent for none).
  QColor selectionColor() const { return paramcontrols::ToQColor(Self().SelectionColor()); }
  /// Sets SelectionColor; an invalid or fully transparent colour means none.
  void setSelectionColor(const QColor& c) { Self().SetSelectionColor(ParamColorFromQt(c)); }
  /// SelectionFontColor as a QColor (transparent for none).
  QColor selectionFontColor() const { return paramcontrols::ToQColor(Self().SelectionFontColor()); }
  /// Sets SelectionFontColor; an invalid or fully transparent colour means none.
  void setSelectionFontColor(const QColor& c) { Self().SetSelectionFontColor(ParamColorFromQt(c)); }

 private:
  const Control& Self() const { return static_cast<const Control&>(*this); }
  Control& Self() { return static_cast<Control&>(*this); }
};
