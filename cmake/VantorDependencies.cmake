# Every dependency comes from a Debian package; nothing is downloaded at build time.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
# Bullet's own CMake config has relative paths and no targets: pkg-config it is.
# bullet.pc is the single-precision build; its cflags and libs must never be mixed with bullet-float64.pc.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# The crash report's symbolised backtrace (backward.hpp reads the debug information through libdw).
find_file(BACKWARD_HEADER backward.hpp REQUIRED)
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)

if(VANTOR_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VANTOR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
