# The Debian packages, installing to /usr, one per install component:
#   matrixapp      Program      the program; depends on libkelvor1 and on the
#                               Qt 6 runtime (dpkg-shlibdeps)
#   libkelvor1     Runtime      the shared library, with its shlibs, symbols
#                               and ldconfig trigger
#   libkelvor-dev  Development  headers, static library, CMake package,
#                               pkg-config file and reference documentation
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Program Runtime Development)
set(CPACK_PACKAGE_NAME matrixapp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The matrixapp developers <maintainers@matrixapp.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program needs the engine's library from this build, which no installed
# package provides yet: dpkg-shlibdeps finds it here, and the program's
# dependency on libkelvor1 is declared below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/engine)
# The permissions Debian expects, whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)

# The three come from one source and are installed together at one version.
set(KELVOR_RUNTIME_DEPENDENCY "libkelvor1 (= ${PROJECT_VERSION})")

# One line of each long description at a time; CPack indents them for the
# control file.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME matrixapp)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS ${KELVOR_RUNTIME_DEPENDENCY})
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION [=[
desktop matrix calculator with reproducible digits
A calculator for matrices of up to 15 rows and columns. It enters a matrix
in a grid, draws a random one or builds an identity, Hilbert or Vandermonde
matrix, and computes the inverse, adjoint, transpose, Gauss and Hermite
normal forms, LU factorization, trace, determinant, rank, characteristic
equation and eigenvalues, sums, products and powers.
.
Every number is stored as a six-byte real and computed in 80-bit extended
precision, so each digit it shows is the same on every run. Results are
written as lines of text, which can be printed.]=])

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libkelvor1)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(KELVOR_ENGINE_DESCRIPTION [=[
The engine stores every matrix element, vector element and scalar as a
six-byte real (40 significant bits) and computes in x86-64 80-bit extended
precision, rounding each stored value, so every digit of a result is the same
on every run. A host fills the engine's fields and calls one of its two entry
points: determinant, rank, trace, norm and dot product; inverse, transpose,
Gauss and Hermite normal forms, adjoint, sums, products, powers, LU and QR
factorization, characteristic equation, eigenvalues and eigenvectors, linear
systems, and identity, Hilbert and Vandermonde matrices.]=])
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "matrix engine with reproducible digits - runtime library
${KELVOR_ENGINE_DESCRIPTION}
.
This package holds the shared library.")
# The control files of libkelvor1: shlibs and symbols, from which
# dpkg-shlibdeps derives a host package's dependency on the library (any
# version from this one on, for every symbol), and the ldconfig trigger.
# CPack would instead write maintainer scripts that call ldconfig, which
# Debian no longer wants; naming a postinst and a postrm here, which do not
# exist, keeps it from writing them (it warns that they are missing).
set(KELVOR_RUNTIME_CONTROL ${PROJECT_BINARY_DIR}/debian/libkelvor1)
file(WRITE ${KELVOR_RUNTIME_CONTROL}/shlibs "libkelvor ${KELVOR_SOVERSION} libkelvor1 (>= ${PROJECT_VERSION})\n")
file(WRITE ${KELVOR_RUNTIME_CONTROL}/triggers "activate-noawait ldconfig\n")
add_custom_command(OUTPUT ${KELVOR_RUNTIME_CONTROL}/symbols
  COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:kelvor_shared> -DOUTPUT=${KELVOR_RUNTIME_CONTROL}/symbols
          -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/DebianSymbols.cmake
  DEPENDS kelvor_shared ${PROJECT_SOURCE_DIR}/cmake/DebianSymbols.cmake
  COMMENT "Writing the Debian symbols file of libkelvor")
add_custom_target(libkelvor_symbols ALL DEPENDS ${KELVOR_RUNTIME_CONTROL}/symbols)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    ${KELVOR_RUNTIME_CONTROL}/shlibs ${KELVOR_RUNTIME_CONTROL}/symbols ${KELVOR_RUNTIME_CONTROL}/triggers
    ${KELVOR_RUNTIME_CONTROL}/postinst ${KELVOR_RUNTIME_CONTROL}/postrm)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libkelvor-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS ${KELVOR_RUNTIME_DEPENDENCY})
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "matrix engine with reproducible digits - development files
${KELVOR_ENGINE_DESCRIPTION}
.
This package holds the headers, the static library, the CMake package
(find_package(Kelvor)), the pkg-config file and the reference documentation.")
include(CPack)
