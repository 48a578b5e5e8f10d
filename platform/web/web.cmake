# The browser build (emcmake cmake, see scripts/web): the libraries scripts/web-deps compiled for
# WebAssembly stand where the desktop build finds Debian's, so the source folders' own
# CMakeLists.txt files stay as they are.
set(HH_WEB_DEPS ${PROJECT_SOURCE_DIR}/build/web-deps/prefix CACHE PATH "Libraries built for the web by scripts/web-deps")
if(NOT EXISTS ${HH_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "no web libraries in ${HH_WEB_DEPS}: run scripts/web-deps first (make web does)")
endif()

list(APPEND CMAKE_FIND_ROOT_PATH ${HH_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${HH_WEB_DEPS})
set(SDL2_DIR ${HH_WEB_DEPS}/lib/cmake/SDL2 CACHE PATH "")
set(nlohmann_json_DIR ${HH_WEB_DEPS}/share/cmake/nlohmann_json CACHE PATH "")
set(CLI11_DIR ${HH_WEB_DEPS}/share/cmake/CLI11 CACHE PATH "")
# pkg-config answers from the web libraries alone (libdeflate, libturbojpeg, the epoxy stand-in).
set(ENV{PKG_CONFIG_LIBDIR} ${HH_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(BULLET_INCLUDE_DIR ${HH_WEB_DEPS}/include/bullet CACHE PATH "")
foreach(pair DYNAMICS:BulletDynamics COLLISION:BulletCollision MATH:LinearMath SOFTBODY:BulletSoftBody)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 var)
  list(GET pair 1 lib)
  set(BULLET_${var}_LIBRARY ${HH_WEB_DEPS}/lib/lib${lib}.a CACHE FILEPATH "")
endforeach()

# Header-only libraries (stb, CLI11) copied beside the others.
include_directories(SYSTEM ${HH_WEB_DEPS}/include)
# The C++ library has the Coroutines TS header only; its deprecation is known (platform/core/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
