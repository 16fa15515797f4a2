extends Node2D
# Builds the arena, lets it run warm, then times a window of frames and prints
# "N us_per_frame begins_per_frame" before quitting.
# Arguments: --n=N --frames=F --warm-up=W (frames before the timing starts).

const WIDTH = 1080.0
const HEIGHT = 1920.0
const RADIUS = 20.0

var n = 1000
var frames = 600
var warm_up = 300
var frame = 0
var t0 = 0
var told0 = 0

func _ready():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--n="):
			n = int(arg.substr(4))
		elif arg.begins_with("--frames="):
			frames = int(arg.substr(9))
		elif arg.begins_with("--warm-up="):
			warm_up = int(arg.substr(10))
	seed(20240601)
	var mover = load("res://Mover.gd")
	for i in range(n):
		var a = Area2D.new()
		var shape = CollisionShape2D.new()
		var circle = CircleShape2D.new()
		circle.radius = RADIUS
		shape.shape = circle
		a.add_child(shape)
		a.set_script(mover)
		a.position = Vector2(rand_range(RADIUS, WIDTH - RADIUS), rand_range(RADIUS, HEIGHT - RADIUS))
		var speed = rand_range(100.0, 400.0)
		a.velocity = Vector2(speed, 0.0).rotated(deg2rad(rand_range(0.0, 360.0)))
		a.spin = rand_range(-180.0, 180.0)
		add_child(a)

func _process(_delta):
	frame += 1
	if frame == warm_up:
		t0 = OS.get_ticks_usec()
		told0 = Counter.told
	elif frame == warm_up + frames:
		var us = float(OS.get_ticks_usec() - t0) / frames
		var begins = float(Counter.told - told0) / 2.0 / frames
		print("reference n=%d us_per_frame=%.2f begins_per_frame=%.2f" % [n, us, begins])
		get_tree().quit()
