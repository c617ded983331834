/// @file
/// The one dispatcher of the controls' events: a TParamEvent goes to the
/// handler of that kind on a control, in the handler's own signature (with
/// the item where the control's events carry one, as an index or a node),
/// and what the handler may change comes back into the event. Controls
/// instantiate it; nothing else in them forwards events.
#pragma once

#include <type_traits>
#include <utility>

#include "controls/ParamInteraction.h"

/// The dispatcher's helpers.
namespace param_dispatch {

/// Calls handler f as (Sender, item, args...) when its signature takes the
/// item, else as (Sender, args...); false when it is not set. A probe calls nothing.
template <class F, class Item, class... A>
bool Call(const F& f, bool probe, TObject* sender, Item item, A&&... a) {
  if (!f) return false;
  if (probe) return true;
  if constexpr (std::is_invocable_v<const F&, TObject*, Item, A...>)
    f(sender, item, std::forward<A>(a)...);
  else
    f(sender, std::forward<A>(a)...);
  return true;
}

}  // namespace param_dispatch

/// Raises e on control c, whose events carry item as the item (an index, a
/// node, or nothing for a control of one item). False when no handler is set.
template <class Control, class Item>
bool RaiseParamEvent(Control* c, Item item, TParamEvent& e) {
  using param_dispatch::Call;
  using K = TParamEventKind;
  switch (e.kind) {
    case K::Click: return Call(c->OnParamClick, e.probe, c, item, e.href, e.value);
    case K::Prepare:
      if constexpr (requires { c->OnParamPrepare; }) return Call(c->OnParamPrepare, e.probe, c, item, e.href, e.value);
      return false;
    case K::EditStart: return Call(c->OnParamEditStart, e.probe, c, item, e.href, e.value);
    case K::EditDone: return Call(c->OnParamEditDone, e.probe, c, item, e.href, e.value);
    case K::Query: return Call(c->OnParamQuery, e.probe, c, item, e.href, e.value);
    case K::Popup: return Call(c->OnParamPopup, e.probe, c, item, e.href, e.values, e.flag);
    case K::List: return Call(c->OnParamList, e.probe, c, item, e.href, e.values, e.flag);
    case K::Select: return Call(c->OnParamSelect, e.probe, c, item, e.href, std::as_const(e.value));
    case K::Changed: return Call(c->OnParamChanged, e.probe, c, item, e.href, std::as_const(e.oldValue), e.value);
    case K::CustomEdit:
      return Call(c->OnParamCustomEdit, e.probe, c, item, e.href, std::as_const(e.value), std::as_const(e.props), e.rect);
    case K::Enter: return Call(c->OnParamEnter, e.probe, c, item, e.href, std::as_const(e.value));
    case K::Exit: return Call(c->OnParamExit, e.probe, c, item, e.href, std::as_const(e.value));
    case K::Hint: return Call(c->OnParamHint, e.probe, c, item, std::as_const(e.href), e.value, e.flag);
    case K::ControlClick:
      if (!c->OnControlClick) return false;
      if (e.probe) return true;
      if constexpr (std::is_invocable_v<decltype(c->OnControlClick), TObject*, int, int, Item, const std::string&,
                                        const std::string&, const std::string&>)
        c->OnControlClick(c, e.point.X, e.point.Y, item, e.controlId, e.controlType, e.value);
      else
        c->OnControlClick(c, e.point.X, e.point.Y, e.controlId, e.controlType, e.value);
      return true;
    case K::ControlHint:
      if constexpr (requires { c->OnControlHint; }) {
        if (!c->OnControlHint) return false;
        if (e.probe) return true;
        c->OnControlHint(c, e.controlId, e.value, e.flag);
        return true;
      }
      return false;
  }
  return false;
}
