# The fuzz targets, shared by the libFuzzer build (fuzz/CMakeLists.txt) and the replay tests of
# the normal build (tests/fuzz/CMakeLists.txt). Target NAME is fuzz/NAME.cpp, which defines
# LLVMFuzzerTestOneInput, plus fuzz_support.cpp; its libraries are linked whole so that every
# component registers.
set(VANTOR_FUZZ_TARGETS fuzz_json fuzz_names_file fuzz_ai_config fuzz_settings_file fuzz_scene_file
  fuzz_services_config fuzz_terrain_file fuzz_speedometer_template fuzz_wav_file)
set(VANTOR_FUZZ_LIBRARIES_fuzz_json vantor_io)
set(VANTOR_FUZZ_LIBRARIES_fuzz_names_file vantor_game)
set(VANTOR_FUZZ_LIBRARIES_fuzz_ai_config vantor_game)
set(VANTOR_FUZZ_LIBRARIES_fuzz_settings_file vantor_io)
set(VANTOR_FUZZ_LIBRARIES_fuzz_scene_file vantor_game)
set(VANTOR_FUZZ_LIBRARIES_fuzz_services_config vantor_services)
set(VANTOR_FUZZ_LIBRARIES_fuzz_terrain_file vantor_geometry)
set(VANTOR_FUZZ_LIBRARIES_fuzz_speedometer_template vantor_game)
set(VANTOR_FUZZ_LIBRARIES_fuzz_wav_file vantor_audio)

# vantor_fuzz_executable(EXE TARGET [SOURCES...]): TARGET's entry point built into EXE with SOURCES.
function(vantor_fuzz_executable exe target)
  add_executable(${exe} ${VANTOR_SOURCE_ROOT}/fuzz/${target}.cpp ${VANTOR_SOURCE_ROOT}/fuzz/fuzz_support.cpp ${ARGN})
  vantor_link_whole(${exe} ${VANTOR_FUZZ_LIBRARIES_${target}})
  vantor_target_defaults(${exe})
  target_compile_definitions(${exe} PRIVATE VANTOR_SOURCE_DIR="${VANTOR_SOURCE_ROOT}")
endfunction()
