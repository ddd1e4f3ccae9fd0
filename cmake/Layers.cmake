# orv_layer(NAME DIR DEPS ...): a shared library of every .cpp below DIR. Shared, so that classes
# that register themselves by name from a static initialiser are always loaded, and links stay quick.
# An empty folder gives an INTERFACE library so that layers can be built up one by one.
function(orv_layer name dir)
  cmake_parse_arguments(L "" "" "DEPS;DEFS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} SHARED ${srcs})
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    target_compile_definitions(${name} PUBLIC ${L_DEFS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    target_compile_definitions(${name} INTERFACE ${L_DEFS})
  endif()
endfunction()

# orv_tests(NAME DIR DEPS ...): one GoogleTest program of every .cpp below DIR.
function(orv_tests name dir)
  cmake_parse_arguments(T "MANUAL" "TIMEOUT" "DEPS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 180)
  endif()
  # The sanitizer build runs several times slower.
  if(ORV_SANITIZE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ORV_RESOURCE_DIR="${CMAKE_SOURCE_DIR}/resources"
    ORV_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    ORV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # A whole combat played against the devserver takes most of a minute in the sanitizer build.
  # MANUAL: a program run on request, not part of the suite.
  if(NOT T_MANUAL)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()
