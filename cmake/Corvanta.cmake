# corvanta_moc_sees_file_list(TARGET FILES...)
# Qt's automatic moc step does not run again by itself when a glob brings a
# new source into an existing build folder (with Ninja it watches only the
# headers it parsed before), so a new Q_OBJECT class would link without
# its moc code. The file list is kept in the build folder; when it changes,
# the moc step's stamp is removed, so the next build runs the step afresh.
function(corvanta_moc_sees_file_list target)
  string(REPLACE ";" "\n" list "${ARGN}")
  set(list_file ${CMAKE_BINARY_DIR}/filelists/${target}.txt)
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL "${list}\n")
    file(WRITE ${list_file} "${list}\n")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# corvanta_library(DIR DEP...)
# One static library per folder, named as the folder (platform/base is
# "base"), made of every source in it but a main.cpp, which is always a
# program's entry (corvanta_program). A folder that has no sources is an
# interface library, so that its users still link.
function(corvanta_library dir)
  get_filename_component(name ${dir} NAME)
  set(deps ${ARGN})
  file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(FILTER cpps EXCLUDE REGEX "/main\\.cpp$")
  if(cpps)
    add_library(${name} STATIC ${cpps} ${hdrs})
    corvanta_moc_sees_file_list(${name} ${cpps} ${hdrs})
    # A form's header includes its layout's uic header: users need it too.
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}
                               ${CMAKE_BINARY_DIR}/${name}_autogen/include)
    target_link_libraries(${name} PUBLIC ${deps})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
  string(REPLACE ";" "," links "${deps}")
  set_property(GLOBAL APPEND PROPERTY CORVANTA_LAYERS "${name}|${dir}|${links}")
endfunction()

# corvanta_program(NAME DIR LIB...)
# The program NAME made of DIR/main.cpp, linking the libraries it names
# (its own folder's library among them, where the folder has one).
function(corvanta_program name dir)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/${dir}/main.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  # Built into its folder's place in the build tree (build/app/corvanta).
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${dir})
  string(REPLACE ";" "," links "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY CORVANTA_PROGRAMS "${name}|${dir}|${links}")
endfunction()

# corvanta_write_layers(FILE): the libraries as corvanta_library declared
# them, one a line (name|folder|links, the links comma-separated), then the
# programs, each as "program:" + its line, for tools/check-layers.
function(corvanta_write_layers file)
  get_property(layers GLOBAL PROPERTY CORVANTA_LAYERS)
  get_property(programs GLOBAL PROPERTY CORVANTA_PROGRAMS)
  list(TRANSFORM programs PREPEND "program:")
  string(REPLACE ";" "\n" layers "${layers};${programs}")
  file(WRITE ${file} "${layers}\n")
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
  corvanta_moc_sees_file_list(${name} ${cpps})
  target_link_libraries(${name} PRIVATE ${ARGN} testsupport GTest::gtest GTest::gmock)
  # The tools, the program and the demo content that tests start and read.
  foreach(need IN LISTS CORVANTA_TEST_NEEDS)
    if(TARGET ${need})
      add_dependencies(${name} ${need})
    endif()
  endforeach()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
