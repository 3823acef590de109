program MyTarvek;

var
  i,s: integer;

function CompileTest(InpVar: integer): integer; stdcall;
begin
  asm
	pushad		{запоминаем регистры}
	xor	eax,eax
	mov	s,eax	{ 1:	:= (s, 0) }
	mov	eax,10
	mov	i,eax	{ 2:	:= (i, 10) }
@M3:
	mov	eax,i
	cmp	eax,0	{ 3:	> (i, 0) }
	setg	al
	and	eax,1
	jnz	@F3	{ 4:	if (^3, ^10) }
	jmp	@M10
@F3:
	mov	eax,s
	add	eax,InpVar	{ 5:	+ (s, InpVar) }
	mov	s,eax	{ 6:	:= (s, ^5) }
	mov	eax,i
	dec	eax	{ 7:	- (i, 1) }
	mov	i,eax	{ 8:	:= (i, ^7) }
	jmp	@M3	{ 9:	jmp (1, ^3) }
@M10:
	mov	eax,s
	mov	Result,eax	{ 10:	:= (CompileTest, s) }
	nop		{ 11:	nop (0, 0) }
	popad		{восстанавливаем регистры}
  end;
end;

var InpVar: integer;

begin
  readln(InpVar);
  writeln(CompileTest(InpVar));
  readln;
end.
