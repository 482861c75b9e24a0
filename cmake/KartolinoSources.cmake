# kartolino_add_sources(<target> <source>...)
#
# Adds sources to a library. A file named for an instruction set (blend_kernels_sse2.cpp,
# sampler_kernels_avx2.cpp) is compiled with that set's flags alone, and the target gets
# KARTOLINO_HAVE_<SET> so that its kernel set can list the file's kernels; whether they
# run is decided at run time by platform/core/cpu. Without KARTOLINO_SIMD, or on a
# processor these sets do not exist for, such files are left out.
#
# A new instruction set needs its flags here and its flag in platform/core/cpu.
set(KARTOLINO_ISA_FLAGS_sse2 -msse2)
set(KARTOLINO_ISA_FLAGS_avx2 -mavx2)
set(KARTOLINO_ISAS sse2 avx2)

function(kartolino_add_sources target)
  set(simd FALSE)
  if(KARTOLINO_SIMD AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i[3-6]86")
    set(simd TRUE)
  endif()
  list(JOIN KARTOLINO_ISAS "|" isas)
  foreach(source IN LISTS ARGN)
    if(NOT source MATCHES "_(${isas})\\.cpp$")
      target_sources(${target} PRIVATE ${source})
    elseif(simd)
      set(isa ${CMAKE_MATCH_1})
      string(TOUPPER ${isa} upper)
      target_sources(${target} PRIVATE ${source})
      set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS
                                                       "${KARTOLINO_ISA_FLAGS_${isa}}")
      target_compile_definitions(${target} PRIVATE KARTOLINO_HAVE_${upper})
    endif()
  endforeach()
endfunction()
