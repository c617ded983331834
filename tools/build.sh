# The build folder that ./test.sh (its first pass), ./demo.sh and the tools
# share, sourced by each of them: one folder, build type and set of options, so
# that running one script after another compiles nothing twice. The sanitizer
# pass of ./test.sh builds build-asan/ instead.
PARAM_BUILD_DIR=build

# param_configure DIR [CMAKE_ARGS...]: configures DIR (Release, warnings as
# errors) from the project folder, the current directory; later arguments win.
param_configure() {
  local dir=$1; shift
  local generator=()
  # A folder configured before keeps its generator.
  if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
  cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DPARAM_WERROR=ON "$@" >/dev/null
}
