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
