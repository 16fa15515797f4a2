extends Node
# Contacts told to the areas since the start (both sides of each contact).
var told = 0
