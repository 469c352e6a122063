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

# corvanta_library(NAME DIR [ONLY FILE...] [EXCEPT FILE...] [DEPS] DEP...)
# One static library per folder, made of every source in it; ONLY takes
# just the named files of the folder, EXCEPT leaves them out (so that one
# folder can hold a layer and the layer under it). A folder that has no
# sources yet is an interface library, so that its users still link.
function(corvanta_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ONLY;EXCEPT;DEPS")
  set(deps ${arg_DEPS} ${arg_UNPARSED_ARGUMENTS})
  file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  foreach(list cpps hdrs)
    set(kept)
    foreach(f IN LISTS ${list})
      get_filename_component(base ${f} NAME)
      if(arg_ONLY AND NOT base IN_LIST arg_ONLY)
        continue()
      endif()
      if(base IN_LIST arg_EXCEPT)
        continue()
      endif()
      list(APPEND kept ${f})
    endforeach()
    set(${list} ${kept})
  endforeach()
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
  string(REPLACE ";" "," only "${arg_ONLY}")
  string(REPLACE ";" "," except "${arg_EXCEPT}")
  string(REPLACE ";" "," links "${deps}")
  set_property(GLOBAL APPEND PROPERTY CORVANTA_LAYERS "${name}|${dir}|${only}|${except}|${links}")
endfunction()

# corvanta_write_layers(FILE): the libraries as corvanta_library declared
# them, one a line (name|folder|only|except|links, lists comma-separated),
# for tools/check-layers.
function(corvanta_write_layers file)
  get_property(layers GLOBAL PROPERTY CORVANTA_LAYERS)
  string(REPLACE ";" "\n" layers "${layers}")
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
