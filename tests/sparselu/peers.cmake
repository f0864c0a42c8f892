# Independent sparse solvers used to check and to time ours: the SuiteSparse
# libraries (no CMake package on this system, so found by hand) and SuperLU.
# Linked only into tests and benchmarks.
find_path(NOVEK_SUITESPARSE_INCLUDE umfpack.h PATH_SUFFIXES suitesparse REQUIRED)
find_path(NOVEK_SUPERLU_INCLUDE slu_sdefs.h PATH_SUFFIXES superlu REQUIRED)
foreach(lib umfpack klu amd colamd btf cholmod suitesparseconfig superlu)
  find_library(NOVEK_LIB_${lib} ${lib} REQUIRED)
endforeach()
if(NOT TARGET novek_sparse_peers)
  add_library(novek_sparse_peers INTERFACE)
  target_include_directories(novek_sparse_peers SYSTEM INTERFACE
    ${NOVEK_SUITESPARSE_INCLUDE} ${NOVEK_SUPERLU_INCLUDE})
  target_link_libraries(novek_sparse_peers INTERFACE
    ${NOVEK_LIB_umfpack} ${NOVEK_LIB_klu} ${NOVEK_LIB_btf} ${NOVEK_LIB_amd}
    ${NOVEK_LIB_colamd} ${NOVEK_LIB_cholmod} ${NOVEK_LIB_superlu}
    ${NOVEK_LIB_suitesparseconfig} BLAS::BLAS)
  # Their BLAS and LAPACK, which they name by the system's generic names,
  # from the serial OpenBLAS that the program links: the system's default
  # build would otherwise be loaded beside it and find it in its place.
  get_filename_component(novek_serial_blas_dir ${NOVEK_SERIAL_BLAS} DIRECTORY)
  # (named even though the tests call neither, so that they are loaded first)
  target_link_libraries(novek_sparse_peers INTERFACE
    -Wl,--push-state,--no-as-needed ${novek_serial_blas_dir}/liblapack.so ${novek_serial_blas_dir}/libblas.so
    -Wl,--pop-state)
endif()
