# One function per kind of target, all called alike:
#
#   desk_<kind>(NAME [QT] [SOURCES file...] [LINKS library...] [NEEDS target...])
#
# QT       the code has windows: links Qt Widgets and runs moc and rcc.
# SOURCES  by default every source below the folder, except in sub-folders with a CMakeLists.txt of their own.
# LINKS    what it links; its users inherit them.
# NEEDS    what it loads or starts at run time, and so must be built with it.

include(GoogleTest)
include("${CMAKE_CURRENT_LIST_DIR}/precompiled.cmake")

# Adds every CMakeLists.txt in or below the folders.
function(desk_add_folders)
    foreach(folder IN LISTS ARGN)
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${folder}/CMakeLists.txt")
        foreach(list IN LISTS lists)
            cmake_path(GET list PARENT_PATH parent)
            add_subdirectory("${parent}")
        endforeach()
    endforeach()
endfunction()

function(_desk_own_sources result)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" *.cpp *.h *.qrc)
    file(GLOB_RECURSE lists RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CMakeLists.txt)
    list(REMOVE_ITEM lists CMakeLists.txt)
    list(TRANSFORM lists REPLACE "CMakeLists.txt$" "")
    foreach(foreign IN LISTS lists ITEMS "(.*/)?tests/")
        list(FILTER sources EXCLUDE REGEX "^${foreign}")
    endforeach()
    if(NOT sources MATCHES "\\.cpp")
        list(APPEND sources "${PROJECT_BINARY_DIR}/empty.cpp")
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

macro(_desk_parse_arguments)
    cmake_parse_arguments(arg "QT" "" "SOURCES;LINKS;NEEDS" ${ARGN})
    if(NOT arg_SOURCES)
        _desk_own_sources(arg_SOURCES)
    endif()
endmacro()

# Applies the caller's parsed arguments; a second argument names the flavour of precompiled header.
function(_desk_configure target)
    target_sources(${target} PRIVATE ${arg_SOURCES})
    target_link_libraries(${target} PUBLIC ${arg_LINKS})
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    if(arg_NEEDS)
        add_dependencies(${target} ${arg_NEEDS})
    endif()
    if(arg_QT)
        target_link_libraries(${target} PUBLIC Qt6::Widgets)
        set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
        set(qt _qt)
    endif()
    if(NOT DESK_FUZZING)
        target_precompile_headers(${target} REUSE_FROM pch${qt}${ARGN})
    endif()
endfunction()

# Programs that only developers run live below bin/ and still find the libraries in it.
function(_desk_developer_program name folder)
    add_executable(${name})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder}"
        INSTALL_RPATH "$ORIGIN/.."
        ENABLE_EXPORTS ON)
endfunction()

# Every program and plug-in, without the tests.
add_custom_target(product)

# The file version that buildlist shows: each program and library carries it in a note (docs/formats/version-note.md).
set(DESK_FILE_VERSION "5.0.0" CACHE STRING "The file version of every program and library")
configure_file("${CMAKE_CURRENT_LIST_DIR}/version_note.cpp.in" "${PROJECT_BINARY_DIR}/version_note.cpp" @ONLY)
add_library(version_note OBJECT "${PROJECT_BINARY_DIR}/version_note.cpp")

function(_desk_version_note target)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:version_note>)
endfunction()

# A shared library that others link: bin/NAME.so.
function(desk_library name)
    _desk_parse_arguments(${ARGN})
    add_library(${name} SHARED)
    _desk_configure(${name})
    _desk_version_note(${name})
    target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
endfunction()

# Code that is compiled into each of its users and exported by none of them.
function(desk_static_library name)
    _desk_parse_arguments(${ARGN})
    add_library(${name} STATIC)
    _desk_configure(${name})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden)
endfunction()

# bin/NAME.so of the given kind, hidden but for its EXPORTED functions; all its code is NAME_code, which tests may link.
function(_desk_exporting_library name kind)
    _desk_parse_arguments(${ARGN})
    desk_static_library(${name}_code ${ARGN})
    add_library(${name} ${kind} "${PROJECT_BINARY_DIR}/empty.cpp")
    _desk_version_note(${name})
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_code>")
    target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
    add_dependencies(product ${name})
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
endfunction()

# A library loaded by name: bin/NAME.so, hidden but for its EXPORTED functions. Tests may link NAME_code.
function(desk_plugin name)
    _desk_exporting_library(${name} MODULE ${ARGN})
endfunction()

# A library with a C interface that others link at build time: bin/NAME.so, hidden but for its EXPORTED functions.
# Tests may link NAME_code.
function(desk_interface_library name)
    _desk_exporting_library(${name} SHARED ${ARGN})
endfunction()

# A program: bin/NAME. All but main.cpp is NAME_code, which tests and other tools may link.
function(desk_program name)
    _desk_parse_arguments(${ARGN})
    list(REMOVE_ITEM arg_SOURCES main.cpp)
    add_library(${name}_code STATIC "${PROJECT_BINARY_DIR}/empty.cpp")
    _desk_configure(${name}_code)
    set_target_properties(${name}_code PROPERTIES CXX_VISIBILITY_PRESET hidden)
    add_executable(${name} main.cpp)
    _desk_version_note(${name})
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_code>")
    set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
    add_dependencies(product ${name})
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
endfunction()

# A GoogleTest program: bin/tests/NAME. ctest runs each of its tests in a process of its own.
function(desk_test name)
    _desk_parse_arguments(${ARGN})
    _desk_developer_program(${name} tests)
    _desk_configure(${name} _test)
    if(arg_QT)
        target_link_libraries(${name} PRIVATE qt_test_main Qt6::Test)
    else()
        target_link_libraries(${name} PRIVATE GTest::gmock_main)
    endif()
    target_link_libraries(${name} PRIVATE test_support GTest::gmock)
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300)
endfunction()

# Fixtures that several test programs share.
function(desk_test_library name)
    _desk_parse_arguments(${ARGN})
    add_library(${name} STATIC)
    _desk_configure(${name} _test)
    target_link_libraries(${name} PUBLIC GTest::gmock)
endfunction()

# A plug-in that only tests load: bin/NAME.so.
function(desk_test_plugin name)
    _desk_parse_arguments(${ARGN})
    add_library(${name} MODULE)
    _desk_configure(${name})
    # It lands beside the product's files, which the version list shows.
    _desk_version_note(${name})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden)
endfunction()

# A program of scripts/bench: bin/bench/NAME, from NAME.cpp unless SOURCES says otherwise.
function(desk_benchmark name)
    cmake_parse_arguments(arg "QT" "" "SOURCES;LINKS;NEEDS" SOURCES ${name}.cpp ${ARGN})
    _desk_developer_program(${name} bench)
    _desk_configure(${name})
    target_link_libraries(${name} PRIVATE bench_harness test_support)
    add_dependencies(benchmarks ${name})
    if(DESK_SANITIZERS)
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
endfunction()
add_custom_target(benchmarks)

# A target of scripts/fuzz: bin/fuzz/NAME, from NAME.cpp. Other builds only compile it, so that it cannot rot.
function(desk_fuzzer name)
    cmake_parse_arguments(arg "QT" "" "SOURCES;LINKS;NEEDS" SOURCES ${name}.cpp ${ARGN})
    if(DESK_FUZZING)
        _desk_developer_program(${name} fuzz)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    elseif(DESK_SANITIZERS)
        return()
    else()
        add_library(${name} OBJECT)
    endif()
    _desk_configure(${name})
    target_link_libraries(${name} PRIVATE test_support)
endfunction()
