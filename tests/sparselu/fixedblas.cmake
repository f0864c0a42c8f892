# The test program's own fixed-order BLAS routines (fixedblas.h): every call
# the program's libraries make of these routines goes to a wrapper of the
# test program, which does it itself or hands it on to the library.
function(novek_fixed_order_blas target)
  # (the sparse solvers' tests take every .cpp of their folder already)
  if(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL CMAKE_CURRENT_FUNCTION_LIST_DIR)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fixedblas.cpp)
  endif()
  foreach(routine sgemm strsm sgemv strsv saxpy sdot)
    target_link_options(${target} PRIVATE -Wl,--wrap=cblas_${routine})
  endforeach()
endfunction()
