# Placeholder art for the UI kit: a small program writes the button sheets (with descriptors and
# masks), box, bubble and three-slice images, resource icons, page dots and the slider into
# resources/game/assets/img/ui/,
# skipping files that it did not write itself (real art). Included once from the top CMakeLists.txt;
# the client and the game tests depend on it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ORV_PLACEHOLDER_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
find_package(nlohmann_json REQUIRED)

if(NOT ORV_FONT_DIR)
  set(ORV_FONT_DIR "/usr/share/fonts/truetype/dejavu")
endif()

add_executable(orv_placeholders ${CMAKE_SOURCE_DIR}/devtools/placeholders.cpp)
target_link_libraries(orv_placeholders PRIVATE PkgConfig::ORV_PLACEHOLDER_SDL nlohmann_json::nlohmann_json)

add_custom_target(placeholders ALL
  COMMAND orv_placeholders ${CMAKE_SOURCE_DIR}/resources ${ORV_FONT_DIR}/DejaVuSans-Bold.ttf
  COMMENT "Writing placeholder art into resources/game/assets/img/ui"
  VERBATIM)

function(orv_placeholder_dependencies)
  foreach(t orvantis test_game test_integration soak)
    if(TARGET ${t})
      add_dependencies(${t} placeholders)
    endif()
  endforeach()
endfunction()
# The targets may be defined after this file is read.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orv_placeholder_dependencies)
