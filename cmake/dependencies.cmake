# The Debian packages behind these are listed in scripts/packages.txt.

find_package(Threads REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Svg Test)
find_package(fmt REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(gcrypt REQUIRED IMPORTED_TARGET libgcrypt)
pkg_check_modules(zip REQUIRED IMPORTED_TARGET libzip)

# The token library's Java entry needs only jni.h: the virtual machine that loads the library brings the rest, so no
# component is required. Without JAVA_HOME the JDK is the one whose javac is on the path.
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    find_program(DESK_JAVAC javac)
    if(DESK_JAVAC)
        file(REAL_PATH "${DESK_JAVAC}" javac)
        cmake_path(GET javac PARENT_PATH java_bin)
        cmake_path(GET java_bin PARENT_PATH JAVA_HOME)
    endif()
endif()
find_package(JNI REQUIRED OPTIONAL_COMPONENTS JVM)
