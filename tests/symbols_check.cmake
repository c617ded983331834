# Lists the dynamic symbols LIBRARY (the library or its Designer plugin) defines (nm -D --defined-only, demangled)
# and fails on any at global scope that is not part of the public API: a name
# of the Windows API, or a function or variable outside the library's
# namespace (paramcontrols::) that is neither a member of one of its T… (or
# exception) classes nor one of the public free functions listed below.
# Run by ctest with cmake -P.
cmake_minimum_required(VERSION 3.21)

find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only --demangle "${LIBRARY}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed (${rc}): ${err}")
endif()

# The free functions and variables of the public API at global scope.
set(public_functions
  # markup (ParHTML.h, ControlTag.h)
  HTMLDrawEx MarkupTagNames PaintGradient PrintBitmap DrawShellIcon ComputeIsWinXP IsWinXP HTMLColor
  GetHREFValue SetHREFValue ExtractParamInfo PropToList GetControlValue SetControlValue HTMLPrep InvHTMLPrep
  HTMLStrip HiLight UnHiLight ParseControlTag
  # accessibility (ParamAccessible.h)
  InstallParamAccessibility ParamAccessibleControlReady ParamAccessibleFocusMoved ParamAccessibleValueChanged
  ParamAccessibleItemsChanged ParamAccessibleControlGone MarkupReadingText
  # design time (design/*.h, ParamPkgd2006.h)
  ParamPkgd2006Package RegisterPublishedProperty GetPropList GetPropInfo CopyPublishedProperty RegisterPropertyEditor
  GetPropertyEditor RegisterComponentEditor GetComponentEditor RegisterComponents PalettePages PaletteComponents
  InstallPackage IsPackageInstalled AssignTreeNodes QueryParameterInfo InsertTags InsertAtSelStart FindOpenTag
  FindCloseTag ScanBackward ScanForward HasTags RemoveTags ChangeTagProp
  "param(lab|lst|chkl|treeview)reg::Register")
list(JOIN public_functions "|" public_re)

set(windows_re "^(MulDiv|LoadLibrary|GetProcAddress|FreeLibrary|GetVersionEx|DrawFrameControl|DrawText|DrawTextEx|GetTextExtentPoint32|SetBkMode|GetDeviceCaps|OffsetRect|InflateRect|RGB|Get[RGB]Value|SHGetFileInfo|ImageList_[A-Za-z]+|HInstance|[A-Za-z]*Theme[A-Za-z]*|IsAppThemed|EnableTheming)[ (]")

string(REPLACE "\n" ";" lines "${out}")
set(count 0)
set(bad "")
set(windows "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9a-fA-F]+ ([A-Za-z]) (.+)$")
    continue()
  endif()
  set(kind ${CMAKE_MATCH_1})
  set(name "${CMAKE_MATCH_2}")
  math(EXPR count "${count} + 1")
  # What a vtable, type information, thunk or guard belongs to.
  string(REGEX REPLACE "^(vtable for |typeinfo for |typeinfo name for |VTT for |construction vtable for [^ ]+-in-|non-virtual thunk to |virtual thunk to |guard variable for )+" "" owner "${name}")
  # A function template's name comes after its return type.
  string(REGEX REPLACE "^(void|bool|int|unsigned|char|double|long) " "" owner "${owner}")
  if(owner MATCHES "${windows_re}")
    list(APPEND windows "${name}")
  elseif(owner MATCHES "^paramcontrols::"                          # the library's namespace
      OR owner MATCHES "^(T[A-Za-z][A-Za-z0-9_]*|E[A-Z][A-Za-z0-9_]*|Exception)(::|<|$)"  # its classes
      OR owner MATCHES "^(std|__gnu_cxx|QtPrivate|QtMetaContainerPrivate)::"  # templates instantiated for them
      OR owner MATCHES "^Q[A-Za-z0-9_]+(<|::|$)"            # Qt's inline members, emitted where not inlined
      OR owner MATCHES "^__(odr_asan|asan|ubsan)"          # a sanitized build's instrumentation
      OR owner MATCHES "^\\("                                      # type information of function types
      OR owner MATCHES "^(${public_re})(\\(|\\[|$)"
      OR owner MATCHES "^qt_plugin_(instance|query_metadata[_v0-9]*)$"  # a Qt plugin's entry points
      OR owner MATCHES "^_(init|fini|edata|end|_bss_start)$")
  else()
    list(APPEND bad "${kind} ${name}")
  endif()
endforeach()
message(STATUS "${LIBRARY}: ${count} dynamic symbols")
if(windows)
  list(JOIN windows "\n  " w)
  message(FATAL_ERROR "names of the Windows API at global scope:\n  ${w}")
endif()
if(bad)
  list(JOIN bad "\n  " b)
  message(FATAL_ERROR "global symbols outside the library's namespace and public API:\n  ${b}")
endif()
