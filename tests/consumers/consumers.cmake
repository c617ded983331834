# The library as its users get it, run by ctest with cmake -P:
#   -DSTEP=install    cmake --install into WORK/prefix (the Designer plugin
#                     checked where Designer looks for it)
#   -DSTEP=cmake      a consumer built with find_package(ParamControls 1.3) against WORK/prefix
#   -DSTEP=pkgconfig  a consumer compiled with pkg-config --cflags --libs against WORK/prefix
#   -DSTEP=deb        the Debian package built with cpack, unpacked with dpkg-deb -x
#                     (not installed) and a find_package consumer built against it
# Each consumer is run offscreen and must print the label's parameter.
# Other variables: BUILD_DIR, SOURCE_DIR (this folder), WORK, CONFIG, GENERATOR,
# MAKE_PROGRAM, CXX, SANITIZE, LIBDIR, PLUGIN_DIR, PLUGIN_CHECK, PKG_CONFIG, VERSION.
cmake_minimum_required(VERSION 3.21)

set(ENV{QT_QPA_PLATFORM} offscreen)
set(prefix "${WORK}/prefix")
# A sanitized library needs the sanitizers' run time in the program: the
# consumers of a sanitized build are built with the same options.
set(san_flags "")
if(SANITIZE)
  set(san_flags -fsanitize=address,undefined -fno-omit-frame-pointer)
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${cmd}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# Runs a built consumer; it must print the label's parameter.
function(run_consumer exe)
  run(${exe})
  message(STATUS "${exe}: ${out}")
  if(NOT out MATCHES "when=weekly")
    message(FATAL_ERROR "${exe} did not print the parameter:\n${out}")
  endif()
endfunction()

# Configures, builds and runs the find_package consumer against ROOT.
function(cmake_consumer root bindir)
  file(REMOVE_RECURSE "${bindir}")
  string(REPLACE ";" " " flags "${san_flags}")
  run(${CMAKE_COMMAND} -S "${SOURCE_DIR}/cmake" -B "${bindir}" -G "${GENERATOR}"
      -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${CONFIG}
      "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_EXE_LINKER_FLAGS=${flags}"
      -DCMAKE_PREFIX_PATH=${root} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  # The package must come from ROOT, not from a copy installed on the system.
  file(STRINGS "${bindir}/CMakeCache.txt" dir_line REGEX "^ParamControls_DIR:")
  string(FIND "${dir_line}" "${root}/" at)
  if(NOT at GREATER -1)
    message(FATAL_ERROR "ParamControls was not found under ${root}: ${dir_line}")
  endif()
  run(${CMAKE_COMMAND} --build "${bindir}")
  run_consumer("${bindir}/consumer")
endfunction()

# The version file: same major version, not newer than installed.
function(check_version_file file)
  foreach(request_ok IN ITEMS "1:TRUE" "1.3:TRUE" "${VERSION}:TRUE" "1.4:FALSE" "0.9:FALSE" "2.0:FALSE")
    string(REPLACE ":" ";" pair "${request_ok}")
    list(GET pair 0 PACKAGE_FIND_VERSION)
    list(GET pair 1 expected)
    string(REPLACE "." ";" parts "${PACKAGE_FIND_VERSION}.0.0.0")
    list(GET parts 0 PACKAGE_FIND_VERSION_MAJOR)
    list(GET parts 1 PACKAGE_FIND_VERSION_MINOR)
    list(GET parts 2 PACKAGE_FIND_VERSION_PATCH)
    list(GET parts 3 PACKAGE_FIND_VERSION_TWEAK)
    unset(PACKAGE_VERSION_COMPATIBLE)
    include("${file}")
    if((PACKAGE_VERSION_COMPATIBLE AND NOT expected) OR (NOT PACKAGE_VERSION_COMPATIBLE AND expected))
      message(FATAL_ERROR "${file}: version ${PACKAGE_VERSION} answers '${PACKAGE_VERSION_COMPATIBLE}' "
                          "to a request of ${PACKAGE_FIND_VERSION}")
    endif()
  endforeach()
endfunction()

# The files a user of the library needs, and no internal header.
function(check_tree root)
  foreach(f "${LIBDIR}/libparamcontrols.so.${VERSION}" "${LIBDIR}/libparamcontrols.so.1"
            "${LIBDIR}/libparamcontrols.so" "${LIBDIR}/libparamuxtheme.so"
            "include/ParamControls/controls/ParamLabel.h" "include/ParamControls/markup/ParHTML.h"
            "${LIBDIR}/cmake/ParamControls/ParamControlsConfig.cmake"
            "${LIBDIR}/cmake/ParamControls/ParamControlsConfigVersion.cmake"
            "${LIBDIR}/pkgconfig/paramcontrols.pc")
    if(NOT EXISTS "${root}/${f}")
      message(FATAL_ERROR "not installed: ${root}/${f}")
    endif()
  endforeach()
  if(EXISTS "${root}/include/ParamControls/markup/engine")
    message(FATAL_ERROR "the engine's internal headers were installed: ${root}/include/ParamControls/markup/engine")
  endif()
  if(PLUGIN_CHECK AND NOT EXISTS "${root}/${PLUGIN_DIR}/libparamdesigner.so")
    message(FATAL_ERROR "the Designer plugin is not in ${root}/${PLUGIN_DIR}")
  endif()
  check_version_file("${root}/${LIBDIR}/cmake/ParamControls/ParamControlsConfigVersion.cmake")
endfunction()

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE "${prefix}")
  run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --config "${CONFIG}" --prefix "${prefix}")
  check_tree("${prefix}")
  if(PLUGIN_CHECK)
    # Designer loads the plugins of <each plugin path>/designer; the installed
    # plugin finds the installed library through its own run path.
    string(REGEX REPLACE "/designer$" "" plugins "${PLUGIN_DIR}")
    set(ENV{QT_PLUGIN_PATH} "${prefix}/${plugins}")
    unset(ENV{LD_LIBRARY_PATH})
    file(GLOB found "$ENV{QT_PLUGIN_PATH}/designer/*.so")
    if(NOT found)
      message(FATAL_ERROR "no Designer plugin in $ENV{QT_PLUGIN_PATH}/designer")
    endif()
    run(${PLUGIN_CHECK} ${found})
    message(STATUS "${out}")
    if(NOT out MATCHES "4 widgets loaded")
      message(FATAL_ERROR "the installed Designer plugin does not give the four controls")
    endif()
  endif()
elseif(STEP STREQUAL "cmake")
  cmake_consumer("${prefix}" "${WORK}/cmake-consumer")
elseif(STEP STREQUAL "pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "${prefix}/${LIBDIR}/pkgconfig")
  run(${PKG_CONFIG} --modversion paramcontrols)
  string(STRIP "${out}" version)
  if(NOT version STREQUAL VERSION)
    message(FATAL_ERROR "pkg-config gives version '${version}', not ${VERSION}")
  endif()
  run(${PKG_CONFIG} --cflags --libs paramcontrols)
  string(STRIP "${out}" pc_flags)
  message(STATUS "pkg-config --cflags --libs paramcontrols: ${pc_flags}")
  separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
  set(bindir "${WORK}/pkgconfig-consumer")
  file(REMOVE_RECURSE "${bindir}")
  file(MAKE_DIRECTORY "${bindir}")
  run(${CXX} -std=c++20 ${san_flags} "${SOURCE_DIR}/consumer.cpp" ${pc_flags}
      "-Wl,-rpath,${prefix}/${LIBDIR}" -o "${bindir}/consumer")
  run_consumer("${bindir}/consumer")
elseif(STEP STREQUAL "deb")
  set(debwork "${WORK}/deb")
  file(REMOVE_RECURSE "${debwork}")
  # Into a folder of its own: a package built by the user stays as it is.
  run(${CPACK} -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -C "${CONFIG}" -B "${debwork}/out")
  file(GLOB debs "${debwork}/out/*.deb")
  list(LENGTH debs n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "cpack made ${n} Debian packages, not one: ${debs}\n${out}")
  endif()
  file(SIZE "${debs}" size)
  run(dpkg-deb --field "${debs}" Package Version Architecture Depends)
  message(STATUS "${debs} (${size} bytes)\n${out}")
  run(dpkg-deb -x "${debs}" "${debwork}/root")
  check_tree("${debwork}/root/usr")
  cmake_consumer("${debwork}/root/usr" "${debwork}/consumer")
else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
