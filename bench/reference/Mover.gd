extends Area2D
# Straight-line motion, a bounce off each edge and a spin every frame, as the
# engine stress bench's Mover does; counts the contacts that begin.

const WIDTH = 1080.0
const HEIGHT = 1920.0
const RADIUS = 20.0

var velocity = Vector2()
var spin = 0.0

func _ready():
	connect("area_entered", self, "_on_area_entered")

func _on_area_entered(_other):
	Counter.told += 1

func _process(delta):
	var p = position + velocity * delta
	if p.x < RADIUS or p.x > WIDTH - RADIUS:
		p.x = clamp(p.x, RADIUS, WIDTH - RADIUS)
		velocity.x = -velocity.x
	if p.y < RADIUS or p.y > HEIGHT - RADIUS:
		p.y = clamp(p.y, RADIUS, HEIGHT - RADIUS)
		velocity.y = -velocity.y
	position = p
	rotation_degrees += spin * delta
