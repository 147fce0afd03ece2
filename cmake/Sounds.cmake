# The sounds, made at build time by the host-built tools (tools/): the button click that the
# framework plays, the sample program's music and its DLS bank, and the tests' fixtures, in
# audio/ of the build folder. Programs load them from "audio/" in their own folder; corvel_add_sounds_beside copies
# them there.

corvel_host_tool(corvel_wav_writer corvel_wav_writer)
corvel_host_tool(corvel_ogg_encoder corvel_ogg_encoder)
corvel_host_tool(corvel_dls_build corvel_dls_build)
corvel_host_tool(corvel_tune_writer corvel_tune_writer)

set(corvel_sound_dir ${CMAKE_BINARY_DIR}/audio)
set(corvel_sounds)

# A WAV file of notes (hertz:milliseconds) at the sample rate and amplitude.
function(corvel_make_wav name rate amplitude)
  set(output ${corvel_sound_dir}/${name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${corvel_wav_writer} ${output} ${rate} ${amplitude} ${ARGN}
    DEPENDS ${corvel_wav_writer}
    COMMENT "Writing sound ${name}")
  set(corvel_sounds ${corvel_sounds} ${output} PARENT_SCOPE)
endfunction()

# An Ogg Vorbis file encoded from one of the WAV files above.
function(corvel_make_ogg name wav)
  set(output ${corvel_sound_dir}/${name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${corvel_ogg_encoder} ${corvel_sound_dir}/${wav} ${output}
    DEPENDS ${corvel_ogg_encoder} ${corvel_sound_dir}/${wav}
    COMMENT "Encoding sound ${name}")
  set(corvel_sounds ${corvel_sounds} ${output} PARENT_SCOPE)
endfunction()

# A DLS bank of the WAV files above, each sound "wave=<file>,..." as tools/DlsBuild.cpp reads it.
function(corvel_make_dls name)
  set(output ${corvel_sound_dir}/${name})
  set(sounds)
  set(waves)
  foreach(sound ${ARGN})
    string(REGEX REPLACE "wave=([^,]*)" "wave=${corvel_sound_dir}/\\1" sound "${sound}")
    list(APPEND sounds ${sound})
    string(REGEX MATCH "wave=([^,]*)" wave "${sound}")
    list(APPEND waves ${CMAKE_MATCH_1})
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND ${corvel_dls_build} ${output} ${sounds}
    DEPENDS ${corvel_dls_build} ${waves}
    COMMENT "Building sound bank ${name}")
  set(corvel_sounds ${corvel_sounds} ${output} PARENT_SCOPE)
endfunction()

# A MIDI file of a tune in text (tools/TuneWriter.cpp).
function(corvel_make_midi name tune)
  set(output ${corvel_sound_dir}/${name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${corvel_tune_writer} ${tune} ${output}
    DEPENDS ${corvel_tune_writer} ${tune}
    COMMENT "Writing tune ${name}")
  set(corvel_sounds ${corvel_sounds} ${output} PARENT_SCOPE)
endfunction()

corvel_make_wav(click.wav 44100 0.8 1500:40)
corvel_make_wav(test_tone.wav 22050 0.5 440:300)
corvel_make_ogg(test_tone.ogg test_tone.wav)

# The sample program's music: a tune of its own played through a bank of plucked tones, a bass
# and two drums.
corvel_make_wav(bank_lead.wav 44100 0.6 440:1500)
corvel_make_wav(bank_bass.wav 22050 0.7 110:900)
corvel_make_wav(bank_kick.wav 22050 0.9 60:180)
corvel_make_wav(bank_hat.wav 44100 0.3 7000:40)
corvel_make_dls(music.dls wave=bank_lead.wav,program=0,unity=69,release=120
                wave=bank_bass.wav,program=33,unity=45,release=80
                wave=bank_kick.wav,drum,keys=35-36,unity=36 wave=bank_hat.wav,drum,keys=42-46,unity=42)
corvel_make_midi(music.mid ${PROJECT_SOURCE_DIR}/assets/music.tune)

# The tests' bank: a steady tone (441 Hz at key 69, one period looped) and a drum.
corvel_make_wav(bank_tone.wav 44100 0.5 441:1000)
corvel_make_dls(test_bank.dls wave=bank_tone.wav,program=0,unity=69,loop=22050+100,release=50
                wave=click.wav,drum,keys=36-36,unity=36)
add_custom_target(corvel_sounds DEPENDS ${corvel_sounds})

# Puts the named sounds into "audio/" in the folder of a program (defined in the calling
# directory).
function(corvel_add_sounds_beside target)
  set(files)
  foreach(name ${ARGN})
    list(APPEND files ${corvel_sound_dir}/${name})
  endforeach()
  corvel_copy_beside(${target} sounds ${CMAKE_BINARY_DIR} ${files})
endfunction()
