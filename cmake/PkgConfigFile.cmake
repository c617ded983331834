# paramcontrols.pc, installed into <libdir>/pkgconfig. Its prefix is found from
# the file's own place (${pcfiledir}), so the file stays right wherever the
# tree is installed or unpacked (a Debian package installs under /usr).
set(_param_pc_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  # An absolute library folder chosen by the user: written as it is.
  set(PARAM_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(PARAM_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH _param_pc_up "/prefix/${_param_pc_dir}" "/prefix")
  string(REGEX REPLACE "/$" "" _param_pc_up "${_param_pc_up}")
  set(PARAM_PC_PREFIX "\${pcfiledir}/${_param_pc_up}")
  set(PARAM_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
set(PARAM_PC_INCLUDEDIR "\${prefix}/include")   # headers in include/ParamControls, as installed
# Qt built with reduced relocations (Debian's is) requires code that includes
# its headers to be position independent; Qt's own .pc files leave that out.
get_target_property(_param_qt_features Qt6::Core QT_ENABLED_PUBLIC_FEATURES)
set(PARAM_PC_EXTRA_CFLAGS "")
if(_param_qt_features AND "reduce_relocations" IN_LIST _param_qt_features)
  set(PARAM_PC_EXTRA_CFLAGS " -fPIC")
endif()
configure_file(${PROJECT_SOURCE_DIR}/paramcontrols.pc.in ${PROJECT_BINARY_DIR}/paramcontrols.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/paramcontrols.pc DESTINATION ${_param_pc_dir} COMPONENT Development)
