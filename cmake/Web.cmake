# The web build (emscripten): the same targets the native build finds on the system, made from
# the browser's libraries (WebGL 2, OpenAL emulation), header-only libraries from the system and
# Bullet and SQLite built for wasm by scripts/web-libs.sh (RH_WEB_LIBS names its cache).
set(RH_WEB_LIBS "$ENV{HOME}/.cache/runaway-handset/web" CACHE PATH "Bullet and SQLite built for wasm")
if(NOT EXISTS ${RH_WEB_LIBS}/stamp)
  message(FATAL_ERROR "no wasm libraries in ${RH_WEB_LIBS}: run scripts/web-libs.sh (./web.sh does)")
endif()

# The system's header-only libraries, without the rest of /usr/include (its libc is not emscripten's).
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
foreach(dir nlohmann glm stb fmt CLI)
  if(NOT EXISTS ${web_headers}/${dir})
    file(MAKE_DIRECTORY ${web_headers})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
# Emscripten's OpenAL has no extension header; the desktop's declares what the audio code names
# (the browser offers none of those extensions, which the code finds out at run time).
# It goes with the desktop's al.h and alc.h, which declare the same functions as emscripten's.
foreach(header al.h alc.h alext.h efx.h)
  if(NOT EXISTS ${web_headers}/AL/${header})
    file(MAKE_DIRECTORY ${web_headers}/AL)
    file(CREATE_LINK /usr/include/AL/${header} ${web_headers}/AL/${header} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${web_headers})
# Exceptions are part of the runtime's error handling (bad JSON, bad options): wasm's own kind.
# Routines hand control from one coroutine to the next by tail calls (symmetric transfer).
add_compile_options(-fwasm-exceptions -mtail-call)
add_link_options(-fwasm-exceptions -mtail-call)

foreach(name nlohmann_json::nlohmann_json fmt::fmt SQLite::SQLite3 PkgConfig::BULLET PkgConfig::SDL2
             PkgConfig::OPENAL PkgConfig::GLES PkgConfig::EGL)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
endforeach()
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
target_include_directories(SQLite::SQLite3 INTERFACE ${RH_WEB_LIBS}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${RH_WEB_LIBS}/lib/libsqlite3.a)
target_include_directories(PkgConfig::BULLET INTERFACE ${RH_WEB_LIBS}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${RH_WEB_LIBS}/lib/libBulletDynamics.a
                      ${RH_WEB_LIBS}/lib/libBulletCollision.a ${RH_WEB_LIBS}/lib/libLinearMath.a)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)
target_link_options(PkgConfig::GLES INTERFACE -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
