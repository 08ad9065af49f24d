// The extension database's rows as the product documents them: every name
// in table order (one comma-separated list, blanks kept) and every
// requirement text with the names that carry it.
#pragma once

// Holds the expected contents of the extension table as plain strings, so that a test can compare
// the built-in table with something written separately. The first list gives the names, and the
// position in it is the row number less one. The second groups names under the requirement text
// they share, and a name is tied to its row by counting its occurrences from the top. Order
// therefore matters in both lists wherever a name is repeated. A blank before a comma, as in
// "GL_NV_point_sprite , ", belongs to the name and must stay, because names are compared exactly
// with the table.
static const char kDocumentedNames[] =
    "GL_3DFX_texture_compression_FXT1, GL_3DFX_multisample, GL_3DFX_tbuffer, "
    "GL_AMD_performance_monitor, GL_AMD_texture_texture4, GL_AMD_vertex_shader_tessellator, "
    "GL_AMDX_vertex_shader_tessellator, GL_ARB_blend_func_extended, GL_ARB_cl_event, "
    "GL_ARB_color_buffer_float, GL_ARB_compatibility, GL_ARB_copy_buffer, "
    "GL_ARB_debug_output, GL_ARB_depth_buffer_float, GL_ARB_depth_clamp, "
    "GL_ARB_depth_texture, GL_ARB_draw_buffers, GL_ARB_draw_buffers_blend, "
    "GL_ARB_draw_elements_base_vertex, GL_ARB_draw_indirect, GL_ARB_draw_instanced, "
    "GL_ARB_instanced_arrays, GL_ARB_ES2_compatibility, GL_ARB_explicit_attrib_location, "
    "GL_ARB_fragment_program, GL_ARB_fragment_coord_conventions, "
    "GL_ARB_fragment_program_shadow, GL_ARB_geometry_shader4, GL_ARB_get_program_binary, "
    "GL_ARB_gpu_shader5, GL_ARB_gpu_shader_fp64, GL_ARB_half_float_pixel, "
    "GL_ARB_half_float_vertex, GL_ARB_fragment_shader, GL_ARB_framebuffer_object, "
    "GL_ARB_framebuffer_sRGB, GL_ARB_instanced_arrays, GL_ARB_map_buffer_range, "
    "GL_ARB_multisample, GL_ARB_multitexture, GL_ARB_occlusion_query, "
    "GL_ARB_occlusion_query2, GL_ARB_pixel_buffer_object, GL_ARB_point_parameters, "
    "GL_ARB_point_sprite, GL_ARB_provoking_vertex, GL_ARB_robustness, GL_ARB_sample_shading, "
    "GL_ARB_sampler_objects, GL_ARB_seamless_cube_map, GL_ARB_separate_shader_objects, "
    "GL_ARB_shader_bit_encoding, GL_ARB_shader_objects, GL_ARB_shader_precision, "
    "GL_ARB_shader_stencil_export, GL_ARB_shader_subroutine, GL_ARB_shader_texture_lod, "
    "GL_ARB_shading_language_100, GL_ARB_shading_language_include, GL_ARB_shadow, "
    "GL_ARB_shadow_ambient, GL_ARB_sync, GL_ARB_tessellation_shader, "
    "GL_ARB_texture_border_clamp, GL_ARB_texture_buffer_object, "
    "GL_ARB_texture_buffer_object_rgb32, GL_ARB_texture_compression, "
    "GL_ARB_texture_compression_rgtc, GL_ARB_texture_cube_map, "
    "GL_ARB_texture_cube_map_array, GL_ARB_texture_env_add, GL_ARB_texture_env_combine, "
    "GL_ARB_texture_env_crossbar, GL_ARB_texture_env_dot3, GL_ARB_texture_float, "
    "GL_ARB_texture_gather, GL_ARB_texture_mirrored_repeat, GL_ARB_texture_multisample, "
    "GL_ARB_texture_non_power_of_two, GL_ARB_texture_query_lod, GL_ARB_texture_rectangle, "
    "GL_ARB_texture_rg, GL_ARB_texture_rgb10_a2ui, GL_ARB_texture_swizzle, "
    "GL_ARB_timer_query, GL_ARB_transform_feedback2, GL_ARB_transform_feedback3, "
    "GL_ARB_transpose_matrix, GL_ARB_uniform_buffer_object, GL_ARB_vertex_array_bgra, "
    "GL_ARB_vertex_array_object, GL_ARB_vertex_attrib_64bit, GL_ARB_vertex_blend, "
    "GL_ARB_vertex_buffer_object, GL_ARB_vertex_program, GL_ARB_vertex_shader, "
    "GL_ARB_vertex_type_2_10_10_10_rev, GL_ARB_viewport_array, GL_ARB_window_pos, "
    "GL_ATI_draw_buffers, GL_ATI_element_array, GL_ATI_envmap_bumpmap, "
    "GL_ATI_fragment_shader, GL_ATI_map_object_buffer, GL_ATI_meminfo, "
    "GL_ATI_separate_stencil, GL_ATI_shader_texture_lod, GL_ATI_texture_compression_3dc, "
    "GL_ATI_texture_env_combine3, GL_ATI_texture_float, GL_ATI_texture_mirror_once, "
    "GL_ATI_vertex_array_object, GL_ATI_vertex_attrib_array_object, GL_ATI_vertex_streams, "
    "GL_ATI_pn_triangles, GL_ATI_element_array, GL_EXT_422_pixels, GL_EXT_abgr, GL_EXT_bgra, "
    "GL_EXT_bindable_uniform, GL_EXT_blend_color, GL_EXT_blend_equation_separate, "
    "GL_EXT_blend_func_separate, GL_EXT_blend_logic_op, GL_EXT_blend_minmax, "
    "GL_EXT_blend_subtract, GL_EXT_clip_volume_hint, GL_EXT_cmyka, "
    "GL_EXT_compiled_vertex_array, GL_EXT_coordinate_frame, GL_EXT_copy_buffer, "
    "GL_EXT_copy_texture, GL_EXT_convolution, GL_EXT_cull_vertex, GL_EXT_depth_bounds_test, "
    "GL_EXT_draw_buffers2, GL_EXT_draw_instanced, GL_EXT_draw_range_elements, "
    "GL_EXT_fog_coord, GL_EXT_fragment_lighting, GL_EXT_framebuffer_blit, "
    "GL_EXT_framebuffer_multisample, GL_EXT_framebuffer_object, GL_EXT_framebuffer_sRGB, "
    "GL_EXT_geometry_shader4, GL_EXT_gpu_program_parameters, GL_EXT_gpu_shader4, "
    "GL_EXT_histogram, GL_EXT_index_texture, GL_EXT_index_material, GL_EXT_index_func, "
    "GL_EXT_index_array_formats, GL_EXT_light_texture, GL_EXT_misc_attribute, "
    "GL_EXT_multi_draw_arrays, GL_EXT_packed_depth_stencil, GL_EXT_packed_float, "
    "GL_EXT_packed_pixels, GL_EXT_paletted_texture, GL_EXT_pixel_buffer_object, "
    "GL_EXT_pixel_transform, GL_EXT_pixel_transform_color_table, GL_EXT_point_parameters, "
    "GL_EXT_polygon_offset, GL_EXT_rescale_normal, GL_EXT_scene_marker, "
    "GL_EXT_secondary_color, GL_EXT_separate_specular_color, GL_EXT_shadow_funcs, "
    "GL_EXT_shared_texture_palette , GL_EXT_subtexture, GL_EXT_stencil_clear_tag, "
    "GL_EXT_stencil_two_side, GL_EXT_stencil_wrap, GL_EXT_texgen_reflection, GL_EXT_texture, "
    "GL_EXT_texture_array, GL_EXT_texture_buffer_object, GL_EXT_texture_compression_dxt1, "
    "GL_EXT_texture_compression_latc, GL_EXT_texture_compression_rgtc, "
    "GL_EXT_texture_compression_s3tc, GL_EXT_texture_cube_map, GL_EXT_texture_edge_clamp, "
    "GL_EXT_texture_env, GL_EXT_texture_env_add, GL_EXT_texture_env_combine, "
    "GL_EXT_texture_env_dot3, GL_EXT_texture_filter_anisotropic, GL_EXT_texture_integer, "
    "GL_EXT_texture_lod_bias, GL_EXT_texture_mirror_clamp, GL_EXT_texture_object, "
    "GL_EXT_texture_perturb_normal, GL_EXT_texture_rectangle, "
    "GL_EXT_texture_shared_exponent, GL_EXT_texture_sRGB, GL_EXT_texture_swizzle, "
    "GL_EXT_timer_query, GL_EXT_texture3D, GL_EXT_transform_feedback, GL_EXT_vertex_array, "
    "GL_EXT_vertex_shader, GL_EXT_vertex_weighting, GL_HP_occlusion_test, "
    "GL_IBM_cull_vertex, GL_IBM_multimode_draw_arrays, GL_IBM_rasterpos_clip, "
    "GL_IBM_texture_mirrored_repeat, GL_IBM_vertex_array_lists, GL_MESA_resize_buffers, "
    "GL_MESA_window_pos, GL_NV_blend_square, GL_NV_conditional_render, "
    "GL_NV_copy_depth_to_color, GL_NV_depth_buffer_float, GL_NV_depth_clamp, "
    "GL_NV_evaluators, GL_NV_fence, GL_NV_fog_distance, GL_NV_float_buffer, "
    "GL_NV_fragment_program, GL_NV_fragment_program_option, GL_NV_fragment_program2, "
    "GL_NV_fragment_program4, GL_NV_framebuffer_multisample_coverage, GL_NV_half_float, "
    "GL_NV_geometry_program4, GL_NV_geometry_shader4, GL_NV_gpu_program4, "
    "GL_NV_light_max_exponent, GL_NV_multisample_filter_hint, GL_NV_occlusion_query, "
    "GL_NV_packed_depth_stencil, GL_NV_parameter_buffer_object, "
    "GL_NV_parameter_buffer_object2, GL_NV_pixel_data_range, GL_NV_point_sprite , "
    "GL_NV_primitive_restart, GL_NV_register_combiners , GL_NV_register_combiners2, "
    "GL_NV_shader_buffer_load, GL_NV_texgen_emboss, GL_NV_texgen_reflection, "
    "GL_NV_texture_compression_vtc, GL_NV_texture_env_combine4, GL_NV_texture_expand_normal, "
    "GL_NV_texture_rectangle, GL_NV_texture_barrier, GL_NV_texture_shader, "
    "GL_NV_texture_shader2, GL_NV_texture_shader3, GL_NV_transform_feedback, "
    "GL_NV_vertex_array_range, GL_NV_vertex_array_range2, "
    "GL_NV_vertex_buffer_unified_memory, GL_NV_vertex_program, GL_NV_vertex_program1_1, "
    "GL_NV_vertex_program2, GL_NV_vertex_program2_option, GL_NV_vertex_program3, "
    "GL_NV_vertex_program4, GL_S3_s3tc, GL_SGI_color_matrix, GL_SGIS_generate_mipmap, "
    "GL_SGIS_multitexture, GL_SGIS_texture_border_clamp, GL_SGIS_texture_edge_clamp, "
    "GL_SGIS_texture_filter4, GL_SGIS_texture_lod, GL_SGIX_depth_texture , GL_SGIX_shadow, "
    "GL_SGIX_interlace, GL_SUN_multi_draw_arrays, GL_SUN_slice_accum, "
    "WGL_ARB_create_context, WGL_ARB_create_context_robustness, WGL_ARB_buffer_region, "
    "WGL_ARB_extensions_string, WGL_ARB_framebuffer_sRGB, WGL_ARB_make_current_read, "
    "WGL_ARB_multisample, WGL_ARB_pbuffer, WGL_ARB_pixel_format, WGL_ARB_pixel_format_float, "
    "WGL_ARB_render_texture, WGL_ATI_pixel_format_float, WGL_EXT_extensions_string, "
    "WGL_EXT_framebuffer_sRGB, WGL_EXT_pbuffer, WGL_EXT_pixel_format, "
    "WGL_EXT_pixel_format_packed_float, WGL_EXT_swap_control, "
    "WGL_EXT_pixel_format_packed_float, WGL_I3D_digital_video_control, WGL_I3D_gamma, "
    "WGL_I3D_genlock, WGL_I3D_image_buffer, WGL_I3D_swap_frame_lock, "
    "WGL_I3D_swap_frame_usage, WGL_NV_gpu_affinity, WGL_NV_render_depth_texture, "
    "WGL_NV_render_texture_rectangle, WGL_NV_swap_group, WGL_NV_video_out";

// Ties one requirement text to the names that carry it. Both members point to string literals, so
// nothing has to be freed and entries can be copied freely. A row whose name is not listed under
// any text is expected to have an empty requirement, so leaving a name out is itself a statement
// about the table. The same holds for a further row of a name that has fewer texts than rows:
// WGL_EXT_pixel_format_packed_float is listed once, so only its first row expects "OpenGL 2.0".
struct DocumentedRequirement {
  // Compared character for character with the table, so the wording has to stay as it is, even
  // where it looks uneven. "OpenGL 1.3" and "Requires OpenGL 1.3" are separate texts with separate
  // names, and "OpenGL 1.4 OpenGL 1.4" is expected with its repetition.
  const char* text;
  // The separator is a comma and one blank, also where a list runs over several literals: these
  // are joined without anything between them, so each continued line has to end with ", ". Without
  // it, the last name of one line and the first of the next would be read as a single unknown
  // name. Names here carry no trailing blank, because they serve as lookup keys untrimmed while
  // the names of the table rows are trimmed first.
  const char* names;  // comma-separated
};

// Entries may stand in any order as long as the names in them are unique. For a name listed under
// two texts, the earlier entry belongs to its earlier row. GL_ARB_instanced_arrays is under
// "OpenGL 3.3" first and "OpenGL 2.0" later, so row index 21 expects the former and its second row
// the latter; swapping those two entries would fail both rows. Together the entries list 163
// names, counting that one twice. Adding or removing a name changes the number of empty rows,
// which the test fixes at 142 of 305.
static const DocumentedRequirement kDocumentedRequirements[] = {
    {"OpenGL 3.3",
     "GL_ARB_blend_func_extended, GL_ARB_instanced_arrays, "
     "GL_ARB_explicit_attrib_location, GL_ARB_occlusion_query2, GL_ARB_sampler_objects, "
     "GL_ARB_shader_bit_encoding, GL_ARB_texture_rgb10_a2ui, GL_ARB_texture_swizzle, "
     "GL_ARB_timer_query, GL_ARB_transform_feedback2, GL_ARB_transform_feedback3, "
     "GL_ARB_vertex_type_2_10_10_10_rev"},
    {"OpenGL 4.1",
     "GL_ARB_cl_event, GL_ARB_robustness, WGL_ARB_create_context_robustness"},
    {"OpenGL 1.5",
     "GL_ARB_color_buffer_float"},
    {"OpenGL 3.0",
     "GL_ARB_compatibility, GL_ARB_copy_buffer, GL_ARB_debug_output, "
     "GL_ARB_get_program_binary, GL_ARB_texture_cube_map_array, "
     "GL_ARB_uniform_buffer_object, GL_ARB_vertex_attrib_64bit, GL_EXT_copy_buffer, "
     "WGL_ARB_create_context"},
    {"OpenGL 2.0",
     "GL_ARB_depth_buffer_float, GL_ARB_draw_buffers_blend, GL_ARB_framebuffer_object, "
     "GL_ARB_framebuffer_sRGB, GL_ARB_instanced_arrays, GL_ARB_shader_texture_lod, "
     "GL_ARB_texture_compression_rgtc, GL_ATI_meminfo, GL_EXT_bindable_uniform, "
     "GL_EXT_transform_feedback, GL_NV_conditional_render, WGL_ARB_framebuffer_sRGB, "
     "WGL_EXT_framebuffer_sRGB, WGL_EXT_pixel_format_packed_float"},
    {"OpenGL 3.1",
     "GL_ARB_depth_clamp, GL_ARB_draw_elements_base_vertex, "
     "GL_ARB_fragment_coord_conventions, GL_ARB_seamless_cube_map, GL_ARB_sync, "
     "GL_ARB_texture_multisample"},
    {"Requires OpenGL 1.3 / Core Feature of OpenGL 1.4",
     "GL_ARB_depth_texture, GL_ARB_shadow, GL_ARB_texture_mirrored_repeat, "
     "GL_ARB_window_pos"},
    {"OpenGL 1.3",
     "GL_ARB_draw_buffers, GL_ARB_fragment_program, GL_ARB_fragment_program_shadow"},
    {"OpenGL 4.0",
     "GL_ARB_draw_indirect, GL_ARB_ES2_compatibility, GL_ARB_gpu_shader5, "
     "GL_ARB_gpu_shader_fp64, GL_ARB_separate_shader_objects, GL_ARB_shader_precision, "
     "GL_ARB_shader_stencil_export, GL_ARB_shader_subroutine, GL_ARB_tessellation_shader"},
    {"OpenGL 2.1",
     "GL_ARB_draw_instanced, GL_ARB_geometry_shader4, GL_ARB_half_float_vertex, "
     "GL_ARB_map_buffer_range, GL_ARB_provoking_vertex, GL_ARB_texture_buffer_object, "
     "GL_ARB_texture_buffer_object_rgb32, GL_ARB_texture_rg, GL_ARB_vertex_array_bgra, "
     "GL_ARB_vertex_array_object, GL_EXT_texture_swizzle"},
    {"Requires OpenGL 1.4 / Core Feature of OpenGL 2.0",
     "GL_ARB_fragment_shader, GL_ARB_point_sprite, GL_ARB_shader_objects, "
     "GL_ARB_vertex_shader"},
    {"Requires OpenGL 1.2.1 / Core Feature of OpenGL 1.3",
     "GL_ARB_multisample, GL_ARB_multitexture, GL_ARB_texture_border_clamp, "
     "GL_ARB_texture_compression, GL_ARB_texture_cube_map, GL_ARB_texture_env_combine, "
     "GL_ARB_texture_env_dot3"},
    {"Requires OpenGL 1.4 / Core Feature of OpenGL 1.5",
     "GL_ARB_occlusion_query, GL_ARB_vertex_buffer_object"},
    {"Requires OpenGL 2.0 / Core Feature of OpenGL 2.1",
     "GL_ARB_pixel_buffer_object"},
    {"Requires OpenGL 1.2.1 / Core Feature of OpenGL 1.4",
     "GL_ARB_point_parameters, GL_ARB_texture_env_crossbar, GL_NV_blend_square"},
    {"OpenGL 2.0 / GLSL 1.30",
     "GL_ARB_sample_shading, GL_ARB_texture_query_lod"},
    {"Requires OpenGL 1.5 / Core Feature of OpenGL 2.0",
     "GL_ARB_shading_language_100"},
    {"OpenGL 3.2",
     "GL_ARB_shading_language_include"},
    {"Requires OpenGL 1.3",
     "GL_ARB_shadow_ambient, GL_ARB_texture_env_add, GL_ARB_vertex_program, "
     "GL_ATI_draw_buffers, GL_ATI_texture_float, GL_EXT_texture_rectangle, "
     "GL_NV_occlusion_query, GL_NV_primitive_restart, GL_NV_texgen_reflection, "
     "WGL_ATI_pixel_format_float"},
    {"Requires OpenGL 1.5",
     "GL_ARB_texture_float, GL_ARB_texture_rectangle, GL_EXT_framebuffer_object, "
     "GL_EXT_timer_query"},
    {"OpenGL 2 / GLSL 1.30",
     "GL_ARB_texture_gather"},
    {"Requires OpenGL 1.2 / Core Feature of OpenGL 1.3",
     "GL_ARB_transpose_matrix"},
    {"Requires OpenGL 1.2.1",
     "GL_ARB_vertex_blend, GL_ATI_element_array, GL_ATI_fragment_shader, "
     "GL_ATI_map_object_buffer, GL_ATI_separate_stencil, GL_ATI_texture_mirror_once, "
     "GL_ATI_vertex_array_object, GL_ATI_vertex_attrib_array_object, "
     "GL_ATI_vertex_streams, GL_EXT_texture_compression_s3tc, GL_EXT_vertex_shader"},
    {"Requires OpenGL 3.2",
     "GL_ARB_viewport_array"},
    {"Requires X800 and higher graphics card",
     "GL_ATI_texture_compression_3dc"},
    {"Requires OpenGL 1.2",
     "GL_ATI_texture_env_combine3, GL_EXT_blend_minmax, GL_EXT_blend_subtract, "
     "GL_EXT_packed_pixels, GL_EXT_rescale_normal, GL_EXT_separate_specular_color, "
     "GL_EXT_texture_filter_anisotropic, GL_EXT_texture3D, GL_SGI_color_matrix, "
     "GL_SGIS_texture_edge_clamp, GL_SGIS_texture_lod, WGL_EXT_swap_control"},
    {"OpenGL 1.2",
     "GL_EXT_bgra"},
    {"OpenGL 1.4 OpenGL 1.4",
     "GL_EXT_blend_color"},
    {"Requires OpenGL 1.2 / Core Feature of OpenGL 1.4",
     "GL_EXT_blend_func_separate, GL_EXT_draw_range_elements, GL_EXT_fog_coord, "
     "GL_EXT_multi_draw_arrays, GL_EXT_secondary_color, GL_EXT_texture_lod_bias"},
    {"Requires OpenGL 1.1",
     "GL_EXT_compiled_vertex_array, GL_EXT_texture_object, GL_EXT_vertex_array, "
     "WGL_ARB_render_texture"},
    {"Requires OpenGL 2.0",
     "GL_EXT_draw_instanced, GL_EXT_geometry_shader4, GL_EXT_gpu_program_parameters, "
     "GL_EXT_gpu_shader4, GL_EXT_texture_buffer_object"},
    {"Requires OpenGL 1.3 / Core Feature of OpenGL 1.5",
     "GL_EXT_shadow_funcs"},
    {"Requires OpenGL 1.4",
     "GL_EXT_stencil_wrap, GL_EXT_texture_mirror_clamp, GL_SGIS_generate_mipmap"},
    {"See GL_ARB_texture_cube_map",
     "GL_EXT_texture_cube_map"},
    {"See GL_ARB_multitexture",
     "GL_SGIS_multitexture"},
    {"OpenGL 1.2.1",
     "WGL_I3D_digital_video_control, WGL_I3D_gamma, WGL_I3D_genlock, "
     "WGL_I3D_image_buffer, WGL_I3D_swap_frame_lock, WGL_I3D_swap_frame_usage"},
};
