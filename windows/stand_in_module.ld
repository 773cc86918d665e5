/* The stand-in module's layout: the headers in the first page, the image
   section right after them, nothing else. */
SECTIONS
{
  .image __image_base__ + 0x1000 : { *(.image) }
  .reloc : { *(.reloc) }
  /DISCARD/ : { *(*) }
}
