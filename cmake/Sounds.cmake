# The sounds, made at build time by the host-built tools (tools/): the button click that the
# framework plays, the sample program's music and the tests' fixtures, in audio/ of the build
# folder. Programs load them from "audio/" in their own folder; corvel_add_sounds_beside copies
# them there.

corvel_host_tool(corvel_wav_writer corvel_wav_writer)
corvel_host_tool(corvel_ogg_encoder corvel_ogg_encoder)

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

corvel_make_wav(click.wav 44100 0.8 1500:40)
# Two bars of a C major arpeggio, which loop.
corvel_make_wav(music.wav 44100 0.25 261.63:250 329.63:250 392:250 523.25:250 392:250 329.63:250 293.66:250
                246.94:250)
corvel_make_wav(test_tone.wav 22050 0.5 440:300)
corvel_make_ogg(test_tone.ogg test_tone.wav)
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
