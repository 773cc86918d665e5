# A stand-in for a game module (server.dll, common.dll) of the simulator on
# Windows: one writable section that fills the module's image from its second
# page to 1 MiB, the image the simulated server keeps the game's code bytes in.
	.section .image,"bw"
	.space 0xFF000
