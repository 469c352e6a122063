# corvanta_library(NAME DIR DEPS...)
# One static library per folder, made of every source in it. A folder that
# has no sources yet is an interface library, so that its users still link.
function(corvanta_library name dir)
  file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(cpps)
    add_library(${name} STATIC ${cpps} ${hdrs})
    # A form's header includes its layout's uic header: users need it too.
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}
                               ${CMAKE_BINARY_DIR}/${name}_autogen/include)
    target_link_libraries(${name} PUBLIC ${ARGN} Qt6::Widgets)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN} Qt6::Widgets)
  endif()
endfunction()

# corvanta_link_more(NAME DEPS...): a further link of an existing library.
function(corvanta_link_more name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# corvanta_test(DIR LIBS...)
# One test executable per folder of tests/, made of its .cpp files and the
# shared test support; every GoogleTest case becomes a ctest test.
function(corvanta_test dir)
  file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT cpps)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${cpps})
  target_link_libraries(${name} PRIVATE ${ARGN} testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
