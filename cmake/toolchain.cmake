# Compiler, linker and cache settings shared by every target.

set(DESK_SANITIZERS "" CACHE STRING "Comma-separated sanitizers to build with")
option(DESK_FUZZING "Instrument the code for libFuzzer (clang only)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_CXX_FLAGS_RELEASE "-O2")

# Programs and libraries find each other in their own folder, wherever it is copied.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

include_directories("${PROJECT_SOURCE_DIR}")
add_compile_options(-fPIC -fno-semantic-interposition -Wall -Wextra -Wno-missing-field-initializers)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these on correct uses of std::string and std::optional.
    add_compile_options(-Werror -Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overread)
else()
    # Exports have C names but C++ signatures.
    add_compile_options(-Wno-return-type-c-linkage)
endif()

if(DESK_SANITIZERS)
    set(CMAKE_CXX_FLAGS_RELEASE "-Og -g1")
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_compile_options(-fsanitize=${DESK_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${DESK_SANITIZERS})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND DESK_SANITIZERS MATCHES "undefined")
        # A library hides its classes, and with them the type information that clang's check of dynamic types
        # across libraries would need.
        add_compile_options(-fno-sanitize=vptr)
        add_link_options(-fno-sanitize=vptr)
    endif()
endif()

if(DESK_FUZZING)
    add_compile_options(-fsanitize=fuzzer-no-link)
else()
    add_link_options(LINKER:--no-undefined)
endif()

find_program(MOLD mold)
if(MOLD)
    # This mold may start the read-only-after-relocation range of a program below its first writable page, when
    # thread-local data lies just before it; the loader then refuses the program. Page-aligned segments avoid that.
    add_link_options(-fuse-ld=mold LINKER:-z,separate-loadable-segments)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime "${CCACHE}")
endif()
